/*
 * Checks how typed numbers are read: TryStrToFloat turns a whole text into a double or refuses it,
 * and DecimalPlaces counts the digits after the decimal separator. Both take their separators from
 * the FormatSettings passed in; most cases use the pair from brazilian(), comma for decimals and
 * dot for thousands, and one test swaps them.
 */
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

talvo::FormatSettings brazilian() {
    talvo::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    return fs;
}

TEST(TryStrToFloat, ReadsWhatABrazilianUserTypes) {
    const struct {
        const char* text;
        double value;
    } accepted[] = {
        {"0,4", 0.4},
        {"2,5", 2.5},
        {"150.000", 150000},
        {"300.000,50", 300000.5},
        {"1.234.567,891", 1234567.891},
        {"61", 61},
        {",5", 0.5},
        {"5,", 5},
        {"-1,25", -1.25},
        {"+7", 7},
        {" 12,5 ", 12.5},
        {"1234567,5", 1234567.5},
        {"0", 0},
        {"-0,0", 0},
    };
    for (const auto& c : accepted) {
        // Differs from the accepted values, so a call that returns true without storing anything
        // is noticed.
        double v = -99;
        EXPECT_TRUE(talvo::TryStrToFloat(QString::fromUtf8(c.text), v, brazilian())) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// A thousands dot needs exactly three digits after it: 1.5 and 1.5000 are refused rather than read
// as 1,5 or 15000. Exponents, hexadecimal and named values such as inf are refused too.
TEST(TryStrToFloat, RefusesWhatIsNotOneNumberAndLeavesTheValue) {
    const char* refused[] = {"",           "   ",   "-",      ",",        "abc",  "O,65", "1e308",
                             "1.5",        "1.50",  "1.5000", "1..000",   ".150", "150.", "1,2,3",
                             "300.000.50", "1 000", "12a",    "--1",      "1-",   "0x10", "inf",
                             "nan",        "1,5%",  "R$ 5",   "1.000,5.0"};
    for (const char* text : refused) {
        double v = -99;
        EXPECT_FALSE(talvo::TryStrToFloat(QString::fromUtf8(text), v, brazilian())) << text;
        EXPECT_EQ(v, -99) << text;
    }
    // Beyond a double's range: refused, not infinite.
    double v = -99;
    // 400 nines are about 1e400, past the largest double of roughly 1.8e308.
    EXPECT_FALSE(talvo::TryStrToFloat(QString(400, QLatin1Char('9')), v, brazilian()));
}

TEST(TryStrToFloat, FollowsTheSettingsSeparators) {
    talvo::FormatSettings point;
    point.decimalSeparator = QLatin1Char('.');
    point.thousandSeparator = QLatin1Char(',');
    double v = 0;
    EXPECT_TRUE(talvo::TryStrToFloat(QStringLiteral("1,234.5"), v, point));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(talvo::TryStrToFloat(QStringLiteral("0.4"), v, point));
    EXPECT_DOUBLE_EQ(v, 0.4);
    // The comma now groups thousands, and a single digit after it is no group.
    EXPECT_FALSE(talvo::TryStrToFloat(QStringLiteral("0,4"), v, point));
}

TEST(DecimalPlaces, CountsDigitsAfterTheSeparator) {
    EXPECT_EQ(talvo::DecimalPlaces(QStringLiteral("61,5"), brazilian()), 1);
    EXPECT_EQ(talvo::DecimalPlaces(QStringLiteral("150.000"), brazilian()), 0);
    EXPECT_EQ(talvo::DecimalPlaces(QStringLiteral("1,234"), brazilian()), 3);
}

} // namespace
