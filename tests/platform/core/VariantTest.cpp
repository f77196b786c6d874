/*
 * Checks how a variant turns into text, numbers and dates under a comma decimal separator, which
 * the fixture sets in the shared defaults and puts back after each test.
 */
#include "core/Variant.h"
#include "core/Exception.h"
#include "core/FormatSettings.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using talvo::Variant;

namespace {

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = talvo::FormatSettings::defaults();
        talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
    }
    void TearDown() override { talvo::FormatSettings::defaults() = saved; }
    talvo::FormatSettings saved;
};

TEST_F(VariantTest, TextForms) {
    EXPECT_EQ(Variant().asString(), "");
    EXPECT_EQ(Variant(12.0).asString(), "12");
    EXPECT_EQ(Variant(12.5).asString(), "12,5");
    EXPECT_EQ(Variant(std::int64_t{-7}).asString(), "-7");
    // A time of midnight is left out of the text, so only the second value shows its hours.
    EXPECT_EQ(Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))).asString(), "05/03/2024");
    EXPECT_EQ(Variant(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5))).asString(), "05/03/2024 13:04:05");
}

TEST_F(VariantTest, NumberAndDateConversions) {
    EXPECT_DOUBLE_EQ(Variant("3,25").asFloat(), 3.25);
    EXPECT_EQ(Variant().asFloat(), 0.0);
    // Rounds to the nearest integer instead of cutting off the fraction.
    EXPECT_EQ(Variant(2.6).asInteger(), 3);
    EXPECT_EQ(Variant("5/3/2024").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_THROW(Variant("abc").asFloat(), talvo::EConvertError);
    EXPECT_THROW(Variant("31/02/2024").asDateTime(), talvo::EConvertError);
}

TEST_F(VariantTest, DayNumbersCompareAsFractions) {
    const QDateTime t(QDate(2024, 1, 1), QTime(12, 0));
    // Three hours are 3/24 = 0.125 of a day, a fraction binary floating point holds exactly.
    EXPECT_DOUBLE_EQ(talvo::toDayNumber(t.addSecs(3 * 3600)) - talvo::toDayNumber(t), 0.125);
    EXPECT_EQ(talvo::fromDayNumber(talvo::toDayNumber(t)), t);
}

} // namespace
