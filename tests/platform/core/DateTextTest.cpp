/*
 * Checks the conversions between dates and text: writing with DateToStr and DateTimeToStr, reading
 * with StrToDate, TryStrToDate and StrToDateTime, and free patterns with FormatDateTime. The
 * settings passed to the calls carry the separator, and the tests start from those of library().
 * Refused text shows in two ways: the Try form returns false, the other readers throw
 * EConvertError.
 */
#include "core/DateText.h"
#include "core/Exception.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// The expected texts below rely on these defaults giving day/month/year with '/' and a 24-hour
// clock.
FormatSettings library() {
    return FormatSettings();
}

TEST(DateText, DateToTextAndBack) {
    const FormatSettings fs = library();
    EXPECT_EQ(DateToStr(QDate(2024, 3, 5), fs), "05/03/2024");
    EXPECT_EQ(DateToStr(QDate(987, 12, 31), fs), "31/12/0987");
    for (const QDate d : {QDate(2024, 2, 29), QDate(1899, 12, 30), QDate(2031, 1, 1)})
        EXPECT_EQ(StrToDate(DateToStr(d, fs), fs), d);

    // The separator applies in both directions: 5-3-2024 reads here, while 05-03-2024 is refused
    // with the defaults in the next test.
    FormatSettings dashes = fs;
    dashes.dateSeparator = QLatin1Char('-');
    EXPECT_EQ(DateToStr(QDate(2024, 3, 5), dashes), "05-03-2024");
    EXPECT_EQ(StrToDate(QStringLiteral("5-3-2024"), dashes), QDate(2024, 3, 5));
}

TEST(DateText, ReadsTypedDates) {
    const FormatSettings fs = library();
    const struct {
        const char* text;
        QDate date;
    } good[] = {
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 05/03/2024 ", QDate(2024, 3, 5)},
        {"05/03/24", QDate(2024, 3, 5)},
        {"05/03/49", QDate(2049, 3, 5)},
        {"05/03/50", QDate(1950, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"5/3", QDate(QDate::currentDate().year(), 3, 5)},
    };
    // Two-digit years split between 49 and 50: 49 reads as 2049, 50 as 1950. A date without a year
    // takes the current one.
    for (const auto& c : good)
        EXPECT_EQ(StrToDate(QString::fromUtf8(c.text), fs), c.date) << c.text;

    for (const char* bad : {"", "abc", "31/02/2024", "29/02/2023", "05-03-2024", "05/13/2024", "5/3/20245",
                            "1/2/3/4", "05/03/2024 10:00", "+5/3/2024", "5//2024"}) {
        // Preset so that a failed read can be seen to leave the caller's date untouched.
        QDate date(2000, 1, 1);
        EXPECT_FALSE(TryStrToDate(QString::fromUtf8(bad), date, fs)) << bad;
        EXPECT_EQ(date, QDate(2000, 1, 1)) << bad;
        EXPECT_THROW(StrToDate(QString::fromUtf8(bad), fs), EConvertError) << bad;
    }
    try {
        StrToDate(QStringLiteral("31/02/2024"), fs);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), "'31/02/2024' is not a valid date");
    }
}

TEST(DateText, DateTimesAndFormats) {
    const FormatSettings fs = library();
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(13, 4, 5, 7));
    EXPECT_EQ(DateTimeToStr(afternoon, fs), "05/03/2024 13:04:05");
    // Midnight is written as the date alone, and a date alone reads back as midnight.
    EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), fs), "05/03/2024");
    // The text stops at seconds, so the 7 ms of 13:04:05.007 are taken off the expected value.
    EXPECT_EQ(StrToDateTime(QStringLiteral("05/03/2024 13:04:05"), fs), afternoon.addMSecs(-7));
    EXPECT_EQ(StrToDateTime(QStringLiteral("5/3/2024 13:04"), fs),
              QDateTime(QDate(2024, 3, 5), QTime(13, 4)));
    EXPECT_EQ(StrToDateTime(QStringLiteral("05/03/2024"), fs), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_THROW(StrToDateTime(QStringLiteral("05/03/2024 25:00"), fs), EConvertError);

    const struct {
        const char* format;
        const char* text;
    } formats[] = {
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 13:04:05"},
        {"d/m/yy", "5/3/24"},
        {"hh:mm", "13:04"},           // m right after an hour is the minute
        {"yyyy-mm-dd", "2024-03-05"}, // '-' is literal, '/' would be the separator
        {"'Emissão: 'dd/mm/yyyy", "Emissão: 05/03/2024"},
        {"h:nn am/pm", "1:04 pm"},
        {"hh:nn:ss.zzz", "13:04:05.007"},
        {"ddddd t", "05/03/2024 13:04"},
        {"c", "05/03/2024 13:04:05"},
    };
    for (const auto& f : formats)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(f.format), afternoon, fs), QString::fromUtf8(f.text))
            << f.format;
}

} // namespace
