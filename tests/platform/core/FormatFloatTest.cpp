/*
 * Checks FormatFloat against a table of masks and FormatSettings::fromLocale against three
 * locales. A table row holds one mask, one value and two expected texts; the parameterized test
 * formats the value with comma decimals and again with point decimals. Separate tests cover
 * settings without a thousands separator and the choice of separators by locale, which works
 * through Qt's process-wide default locale and has to put it back.
 */
#include "core/FormatFloat.h"
#include "core/FormatSettings.h"

#include "QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

using talvo::FormatFloat;
using talvo::FormatSettings;

namespace {

FormatSettings separators(char decimal, char thousands) {
    FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(decimal);
    fs.thousandSeparator = QLatin1Char(thousands);
    return fs;
}

struct MaskCase {
    const char* mask;
    double value;
    const char* comma; // decimal ',' and thousands '.'
    const char* point; // decimal '.' and thousands ','
};

// GoogleTest finds this by its name and argument type, and prints a failing row as mask and value
// instead of raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << '"' << c.mask << "\" " << c.value;
}

class FormatFloatMasks : public ::testing::TestWithParam<MaskCase> {};

// In a mask '.' and ',' are fixed symbols for the decimal point and grouping; the characters
// written come from the settings. With ",0.00" and 1234567.891 the two calls give 1.234.567,89 and
// 1,234,567.89.
TEST_P(FormatFloatMasks, WithCommaAndPointSeparators) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, separators(',', '.')),
              QString::fromUtf8(c.comma));
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value, separators('.', ',')),
              QString::fromUtf8(c.point));
}

// Rounding works on decimal digits: 2.675 is stored slightly below that value, yet gives 2,68. At
// most 15 significant digits count, and they are rounded before the mask applies:
// 1.0000000000000497 becomes 1.00000000000005, then 1.0000000000001 at 13 places, and
// 123456789012345678 ends in 346000. Sign and section follow the rounded value, so -0.004 at two
// places loses its minus and 0.001 picks the zero section. Digits beyond the mask go in at its
// first placeholder, as 12345 under 00-00 gives 123-45.
INSTANTIATE_TEST_SUITE_P(
    LibraryMasks, FormatFloatMasks,
    ::testing::Values(
        // zero-filled codes and waybill numbers
        MaskCase{"000000", 42, "000042", "000042"}, MaskCase{"000000", 1234567, "1234567", "1234567"},
        MaskCase{"000000", 0, "000000", "000000"}, MaskCase{"000000", -42, "-000042", "-000042"},
        // fixed decimals, half away from zero at the last place
        MaskCase{"0.00", 1234.5, "1234,50", "1234.50"}, MaskCase{"0.00", 2.675, "2,68", "2.68"},
        MaskCase{"0.00", -2.675, "-2,68", "-2.68"}, MaskCase{"0.00", 0.005, "0,01", "0.01"},
        MaskCase{"0.00", -0.004, "0,00", "0.00"}, MaskCase{"0.00", 1e-9, "0,00", "0.00"},
        MaskCase{"0.0", 7.25, "7,3", "7.3"}, MaskCase{"0.0", 17, "17,0", "17.0"},
        MaskCase{"0", 0.5, "1", "1"}, MaskCase{"0", -0.5, "-1", "-1"}, MaskCase{"0", 2.5, "3", "3"},
        MaskCase{"0", 0.49, "0", "0"}, MaskCase{"00.000", -0.0004, "00,000", "00.000"},
        MaskCase{"0.00", 1e21, "1000000000000000000000,00", "1000000000000000000000.00"},
        MaskCase{"0", 123456789012345678.0, "123456789012346000", "123456789012346000"},
        MaskCase{"0.00.0", 1.25, "1,250", "1.250"}, MaskCase{"00.", 7.5, "08", "08"},
        // numbers that need 16 or 17 digits to read back, and a subnormal one
        MaskCase{"0.00", 0.7999999999999999, "0,80", "0.80"},
        MaskCase{"0.000000000000000", 0.30000000000000004, "0,300000000000000", "0.300000000000000"},
        MaskCase{"0.0000000000000", 1.0000000000000497, "1,0000000000001", "1.0000000000001"},
        MaskCase{"0.00", 5e-324, "0,00", "0.00"}, MaskCase{"##0.00", 0.5, "0,50", "0.50"},
        MaskCase{"##0.00", 12345.678, "12345,68", "12345.68"},
        // thousands grouping
        MaskCase{",0.00", 1234567.891, "1.234.567,89", "1,234,567.89"},
        MaskCase{",0.00", 999.995, "1.000,00", "1,000.00"}, MaskCase{",0.00", 100, "100,00", "100.00"},
        MaskCase{",0.00", -1234.5, "-1.234,50", "-1,234.50"}, MaskCase{",0.00 %", 12.5, "12,50 %", "12.50 %"},
        MaskCase{",0.00 %", 1500, "1.500,00 %", "1,500.00 %"},
        MaskCase{"R$###,##0.00", 1234.5, "R$1.234,50", "R$1,234.50"},
        MaskCase{"R$###,##0.00", 1234567.5, "R$1.234.567,50", "R$1,234,567.50"},
        MaskCase{"R$###,##0.00", 0, "R$0,00", "R$0.00"}, MaskCase{"R$###,##0.00", -3.5, "-R$3,50", "-R$3.50"},
        MaskCase{"########0.00", 123456789012.345, "123456789012,35", "123456789012.35"},
        MaskCase{"########0.00", 0.1, "0,10", "0.10"}, MaskCase{"Total:,0", 1, "Total:1", "Total:1"},
        MaskCase{"Total:,0", 1234, "Total:1.234", "Total:1,234"},
        MaskCase{"Total:,0", 0, "Total:0", "Total:0"},
        // optional digits, literals, sections, the general form
        MaskCase{"#.##", 0, "", ""}, MaskCase{"#.##", 0.5, ",5", ".5"},
        MaskCase{"#.##", 1234, "1234", "1234"}, MaskCase{"0.0#", 1.5, "1,5", "1.5"},
        MaskCase{"0.0#", 1.256, "1,26", "1.26"}, MaskCase{"00-00", 12345, "123-45", "123-45"},
        MaskCase{"'#'0", 5, "#5", "#5"}, MaskCase{"\"R$ \"0.00", 5, "R$ 5,00", "R$ 5.00"},
        MaskCase{"#,##0.00;(#,##0.00)", -1234, "(1.234,00)", "(1,234.00)"},
        MaskCase{"#,##0.00;(#,##0.00)", 1234, "1.234,00", "1,234.00"},
        MaskCase{"#,##0.00;;Zero", 0, "Zero", "Zero"}, MaskCase{"#,##0.00;;Zero", 0.001, "Zero", "Zero"},
        MaskCase{"0;'neg'0", -7, "neg7", "neg7"}, MaskCase{"", 1234.5, "1234,5", "1234.5"},
        // a quoted ';' is text; sections after the third are ignored
        MaskCase{"0' ;'", 5, "5 ;", "5 ;"}, MaskCase{"0' ;';(0);zero;more", -3, "(3)", "(3)"},
        MaskCase{"0' ;';(0);zero;more", 0, "zero", "zero"}, MaskCase{"0;(0)'x;y'", -3, "(3)x;y", "(3)x;y"}));

TEST(FormatFloat, GroupsWithoutSeparatorWhenTheSettingsHaveNone) {
    FormatSettings fs = separators(',', '.');
    // A null QChar stands for no separator: the digits must run together, with no null character
    // between groups.
    fs.thousandSeparator = QChar();
    EXPECT_EQ(FormatFloat(QStringLiteral(",0.00"), 1234567.5, fs), "1234567,50");
}

} // namespace

TEST(FormatSettings, FollowTheLocaleAndBrazilWhenTheSystemNamesNone) {
    struct Case {
        QLocale locale;
        char decimal;
        char thousands;
    };
    // A copy of the current default, put back at the end because setDefault changes the locale for
    // the whole process, later tests included.
    const QLocale before;
    // The C locale names no country and falls back to the Brazilian pair. German shares that pair,
    // so the United States row is the one that shows the locale being read at all.
    for (const Case& c :
         {Case{QLocale::c(), ',', '.'}, Case{QLocale(QLocale::English, QLocale::UnitedStates), '.', ','},
          Case{QLocale(QLocale::German, QLocale::Germany), ',', '.'}}) {
        QLocale::setDefault(c.locale);
        const FormatSettings s = FormatSettings::fromLocale();
        EXPECT_EQ(s.decimalSeparator, QLatin1Char(c.decimal)) << qPrintable(c.locale.name());
        EXPECT_EQ(s.thousandSeparator, QLatin1Char(c.thousands)) << qPrintable(c.locale.name());
        EXPECT_EQ(s.shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    }
    QLocale::setDefault(before);
}
