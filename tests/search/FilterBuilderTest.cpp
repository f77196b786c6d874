/*
 * Checks the FilterBuilder helpers that turn typed values and field names into pieces of SQL, and
 * those pieces into whole statements. The tests follow the path of a filter: a value is formatted
 * by field kind, put into a comparison, pattern or range, joined with an extra condition, and set
 * around a base select with its ordering. Strings are compared exactly, so leading blanks and the
 * quotes around names are part of what callers get. Refused input must raise talvo::EConvertError
 * with a fixed message.
 */
#include "QtPrinters.h"

#include "search/FilterBuilder.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

namespace {

using Kind = FilterBuilder::FieldKind;

// The slash and the day-first mask decide the date cases: "5/3/2024" is 5 March, while "1/13/2024"
// would need a month 13.
talvo::FormatSettings brazil() {
    talvo::FormatSettings fs;
    fs.dateSeparator = QLatin1Char('/');
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    return fs;
}

TEST(FilterBuilder, ExampleStatementIsReproducedExactly) {
    const QString criterion = FilterBuilder::pattern("NOME", 1, "JO");
    const QString condition = FilterBuilder::combinedCondition(criterion, "");
    const QString ordering = FilterBuilder::orderingText({"CODIGO desc"});
    EXPECT_EQ(
        FilterBuilder::resultStatement("select * from T", condition, ordering),
        "SELECT * FROM ( select * from T) X where ( \"NOME\" like 'JO%')/* Clausula ORDER BY */ order by "
        "\"CODIGO\" desc");
    // The test statement has the same text plus "and 1 = 0", set before the ordering, so the
    // database checks everything but returns no rows.
    EXPECT_EQ(
        FilterBuilder::testStatement("select * from T", condition, ordering),
        "SELECT * FROM ( select * from T) X where ( \"NOME\" like 'JO%') and 1 = 0/* Clausula ORDER BY */ "
        "order by \"CODIGO\" desc");
}

TEST(FilterBuilder, StatementsWithoutCriterionOrOrdering) {
    EXPECT_EQ(FilterBuilder::resultStatement("select * from T", "", ""),
              "SELECT * FROM ( select * from T) X");
    // With no condition to extend, the false test needs its own "where" instead of "and".
    EXPECT_EQ(FilterBuilder::testStatement("select * from T", "", ""),
              "SELECT * FROM ( select * from T) X where 1 = 0");
    // Parts of blanks alone count as absent and leave no empty parentheses; other parts keep their
    // blanks inside them.
    EXPECT_EQ(FilterBuilder::combinedCondition("   ", "  "), "");
    EXPECT_EQ(FilterBuilder::combinedCondition("", "ATIVO = 1"), "(ATIVO = 1)");
    EXPECT_EQ(FilterBuilder::combinedCondition(" A = 1", "B = 2"), "( A = 1) AND (B = 2)");
    // Only the entry ending in desc gets its name quoted; plain entries are copied as they are.
    EXPECT_EQ(FilterBuilder::orderingText({"NOME", "CODIGO desc", "DATA"}), "NOME,\"CODIGO\" desc,DATA");
}

TEST(FilterBuilder, ValuesAreFormattedByFieldKind) {
    const auto fs = brazil();
    struct Case {
        Kind kind;
        QString typed;
        QString expected;
    };
    // Text is quoted with inner quotes doubled. Numbers are trimmed, lose a plus sign and get a
    // decimal point, so "+0,25" becomes 0.25. Dates get two-digit days and months.
    const Case cases[] = {
        {Kind::Other, "10", "10"},
        {Kind::Text, "10", "'10'"},
        {Kind::Text, "D'Ávila", "'D''Ávila'"},
        {Kind::Text, "", "''"},
        {Kind::Other, " -10 ", "-10"},
        {Kind::Other, "10,5", "10.5"},
        {Kind::Other, "10.5", "10.5"},
        {Kind::Other, "+0,25", "0.25"},
        {Kind::DateTime, "5/3/2024", "TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {Kind::DateTime, "31/12/1999", "TO_DATE('31/12/1999', 'DD-MM-YYYY')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterBuilder::formatValue(c.typed, c.kind, fs), c.expected) << c.typed.toStdString();

    EXPECT_EQ(FilterBuilder::comparison("QTDE", " = ", FilterBuilder::formatValue("10", Kind::Other, fs)),
              " \"QTDE\" = 10");
}

TEST(FilterBuilder, InvalidDatesAreRejected) {
    const auto fs = brazil();
    for (const char* typed : {"31/2/2024", "abc", "", "1/13/2024", "5-3-2024"}) {
        try {
            FilterBuilder::formatValue(typed, Kind::DateTime, fs);
            // Without this line a value that raised nothing would pass the test silently.
            ADD_FAILURE() << "accepted " << typed;
        } catch (const talvo::EConvertError& e) {
            EXPECT_EQ(e.message(), "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
        }
    }
}

TEST(FilterBuilder, ValuesOfOtherFieldsMustBeNumbers) {
    const auto fs = brazil();
    // A number is an optional sign, digits and at most one separator with digits on both sides, so
    // "1.234,56" and ",5" both fail.
    for (const char* typed : {"", " ", "abc", "1 OR 1=1", "1; DELETE ITEM", "10)", "1e5", "1,5,2", "--1",
                              "1.234,56", ",5", "5,", "0x10"}) {
        try {
            const QString value = FilterBuilder::formatValue(typed, Kind::Other, fs);
            ADD_FAILURE() << "accepted " << typed << " as " << value.toStdString();
        } catch (const talvo::EConvertError& e) {
            EXPECT_EQ(e.message(),
                      FilterBuilder::InvalidNumberMessage.arg(QString::fromUtf8(typed).trimmed()));
        }
    }
}

TEST(FilterBuilder, PatternAndRangePieces) {
    // Option 1 matches the start, 2 any place and 3 the end. Outer blanks go, but a typed % or _
    // stays a wildcard.
    EXPECT_EQ(FilterBuilder::pattern("NOME", 2, " jo%_ "), " \"NOME\" like '%jo%_%'");
    EXPECT_EQ(FilterBuilder::pattern("NOME", 3, "a'b"), " \"NOME\" like '%a''b'");
    EXPECT_EQ(FilterBuilder::pattern("NOME", 1, ""), "");
    EXPECT_EQ(FilterBuilder::range("NOME", "''", "''"), " \"NOME\" BETWEEN '' AND ''");
}

TEST(FilterBuilder, OrderingListHelpers) {
    EXPECT_EQ(FilterBuilder::entryName("CODIGO desc"), "CODIGO");
    EXPECT_EQ(FilterBuilder::entryName("NOME"), "NOME");
    // Names are matched without regard to case or a trailing desc, and a chosen name that is not
    // available, such as XPTO, is ignored.
    EXPECT_EQ(FilterBuilder::availableOrderFields({"CODIGO", "NOME", "DATA"}, {"codigo desc", "XPTO"}),
              (QStringList{"NOME", "DATA"}));
}

} // namespace
