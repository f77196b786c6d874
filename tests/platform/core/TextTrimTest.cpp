/*
 * Runs the trimming function over a table of UTF-16 texts and expected results: characters up to
 * U+0020 leave both ends, while inner ones and the no-break space stay.
 */
#include "core/TextTrim.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, BlanksAndControlsGoFromBothEndsOnly) {
    const struct {
        const char16_t* text;
        const char16_t* trimmed;
    } cases[] = {
        {u"", u""},
        {u" \t\r\n", u""},
        {u"\x01Tipo Comissão\x1f ", u"Tipo Comissão"},
        {u"a \r\n b", u"a \r\n b"},
        {u"\u00a0nbsp\u00a0", u"\u00a0nbsp\u00a0"}, // above U+0020: not a blank here
    };
    for (const auto& c : cases)
        EXPECT_EQ(talvo::Trim(QString::fromUtf16(c.text)), QString::fromUtf16(c.trimmed));
}

} // namespace
