/*
 * Checks the text functions behind the searches and title clicks, using strings alone with no
 * window or database. SqlText quotes names and splits statements into lines, TitleOrdering puts a
 * clicked column's ordering into a statement, and SearchCondition builds the condition and the
 * value bound to it. Results are often fed back in as the next input, as happens with repeated
 * clicks and searches, to show that the statement does not grow.
 */
#include "QtPrinters.h"

#include "search/SearchCondition.h"
#include "search/SqlText.h"
#include "search/TitleOrdering.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

namespace {

// The markers are SQL comments, so they do not affect the query, yet they divide the text: the
// condition stands between the two and the ordering follows the second.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrder = QStringLiteral("/* Clausula ORDER BY */");

TEST(SqlText, QuotesNamesAndLiteralsByDoubling) {
    EXPECT_EQ(SqlText::quoteName("NOME"), "\"NOME\"");
    // A quote inside a name is doubled so that it cannot end the name early.
    EXPECT_EQ(SqlText::quoteName("A\"B"), "\"A\"\"B\"");
    EXPECT_EQ(SqlText::quoteLiteral("D'Ávila"), "'D''Ávila'");
}

TEST(SqlText, CaseConversionTouchesOnlyPlainLetters) {
    // Accented letters pass through unchanged in both directions; matching them is left to
    // talvo_fold in the statement.
    EXPECT_EQ(SqlText::upperAZ("são josé"), "SãO JOSé");
    EXPECT_EQ(SqlText::lowerAZ("SÃO JOSÉ"), "sÃo josÉ");
}

TEST(SqlText, LinesRoundTrip) {
    // CRLF and LF both end a line, an empty line in the middle is kept, and the final newline adds
    // no empty line. Going back, text() ends every line with a newline.
    EXPECT_EQ(SqlText::lines("a\r\nb\n\nc\n"), (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(SqlText::text({"a", "b"}), "a\nb\n");
    EXPECT_TRUE(SqlText::lines("").isEmpty());
}

// First, second and third click on list window titles.
TEST(TitleOrdering, EntryGridWrapsOnceAndTogglesDirection) {
    const QString base = "select CODIGO, NOME from T\n";
    // The caller's statement becomes a subquery named X, so the ordering can use its column names
    // whatever the statement contains.
    const QStringList first = TitleOrdering::entryGrid(base, "NOME");
    EXPECT_EQ(first, (QStringList{"SELECT * FROM (select CODIGO, NOME from T", ") X", kOrder,
                                  "ORDER BY \"NOME\" ASC /* ORDER ASC */"}));

    // The function receives only the text and the column, so the direction of the last click has
    // to be found in the statement itself.
    const QStringList second = TitleOrdering::entryGrid(SqlText::text(first), "NOME");
    EXPECT_EQ(second, (QStringList{"SELECT * FROM (select CODIGO, NOME from T", ") X", kOrder,
                                   "ORDER BY \"NOME\" DESC /* ORDER DESC */"}));

    const QStringList third = TitleOrdering::entryGrid(SqlText::text(second), "CODIGO");
    EXPECT_EQ(third.last(), "ORDER BY \"CODIGO\" ASC /* ORDER ASC */");
    EXPECT_EQ(third.size(), 4) << "the ordering is replaced, not added";

    // Starts from the second result again, not the third: the same column after DESC goes back to
    // ASC.
    const QStringList fourth = TitleOrdering::entryGrid(SqlText::text(second), "NOME");
    EXPECT_EQ(fourth.last(), "ORDER BY \"NOME\" ASC /* ORDER ASC */");
}

TEST(TitleOrdering, EntryGridCutsAtMarkerInsideALine) {
    // The marker is glued to the end of the filter. The cut falls right at the marker, so the
    // filter stays whole, the old ordering by CODIGO goes, and the statement is not wrapped a
    // second time.
    const QString filtered = "SELECT * FROM ( select * from T) X where ( \"NOME\" like 'JO%')" + kOrder +
                             " order by \"CODIGO\" desc\n";
    EXPECT_EQ(TitleOrdering::entryGrid(filtered, "NOME"),
              (QStringList{"SELECT * FROM ( select * from T) X where ( \"NOME\" like 'JO%')", kOrder,
                           "ORDER BY \"NOME\" ASC /* ORDER ASC */"}));
}

TEST(TitleOrdering, DetailGridAlwaysAscendingAndReplacesOrdering) {
    const QStringList base = {"select * from T"};
    // Here the statement is not wrapped: both markers and the ordering are added behind it, which
    // makes four lines.
    const QStringList once = TitleOrdering::detailGrid(base, "NOME");
    EXPECT_EQ(once, (QStringList{"select * from T", kWhere, kOrder, "ORDER BY \"NOME\""}));
    // The same column again changes nothing, as there is no direction to toggle.
    EXPECT_EQ(TitleOrdering::detailGrid(once, "NOME"), once);
    EXPECT_EQ(TitleOrdering::detailGrid(once, "COD").last(), "ORDER BY \"COD\"");
    EXPECT_EQ(TitleOrdering::detailGrid(once, "COD").size(), 4);
}

TEST(TitleOrdering, PesquisaGlobalTogglesAscDescAsc) {
    QString s = "select CODIGO, NOME from T\nwhere NOME like :WordSearch\n";
    const char* expected[] = {"\"NOME\" ASC /* ORDER ASC */", "\"NOME\" DESC /* ORDER DESC */",
                              "\"NOME\" ASC /* ORDER ASC */"};
    for (const char* ending : expected) {
        // The added newline gives the first round two line ends and later rounds one; either way a
        // single space must stand before "order by".
        s = TitleOrdering::pesquisaGlobal(s + "\n", "NOME");
        EXPECT_TRUE(s.endsWith(QStringLiteral("where NOME like :WordSearch order by ") + ending))
            << s.toStdString();
        EXPECT_EQ(s.count("where", Qt::CaseInsensitive), 1);
        EXPECT_EQ(s.count("order by", Qt::CaseInsensitive), 1);
    }
    // NOME was left ascending, so ASC here shows that a new column starts afresh instead of
    // toggling the old direction.
    s = TitleOrdering::pesquisaGlobal(s + "\n", "CODIGO");
    EXPECT_TRUE(s.endsWith("order by \"CODIGO\" ASC /* ORDER ASC */")) << s.toStdString();
}

TEST(TitleOrdering, PesquisaGlobalKeepsHeadWithoutWhereOrOrder) {
    EXPECT_EQ(TitleOrdering::pesquisaGlobal("select * from T\n", "A"),
              "select * from T order by \"A\" ASC /* ORDER ASC */");
    // An ordering that is exactly the clicked column is dropped rather than doubled.
    EXPECT_EQ(TitleOrdering::pesquisaGlobal("select * from T ORDER BY \"A\"\n", "A"), "select * from T ");
}

TEST(TitleOrdering, MarkedAscendingReplacesFromLastMarker) {
    // The optional second argument gives a first ordering; without it the list ends at the ORDER
    // BY marker.
    const QStringList wrapped = SearchCondition::wrapped("select * from T", "NOME");
    EXPECT_EQ(wrapped,
              (QStringList{"SELECT * FROM (", "select * from T", ")", kWhere, kOrder, "ORDER BY \"NOME\""}));
    // Everything up to the marker is kept, even the WHERE marker with no condition behind it, and
    // the quote in the column name is doubled.
    EXPECT_EQ(
        TitleOrdering::markedAscending(wrapped, "CO\"D"),
        (QStringList{"SELECT * FROM (", "select * from T", ")", kWhere, kOrder, "ORDER BY \"CO\"\"D\""}));
}

TEST(SearchCondition, WordSearchPatterns) {
    using M = SearchCondition::WordMode;
    // The text is trimmed and raised first, then the mode decides where % goes: both ends, the end
    // ("  jo " gives "JO%") or the start.
    EXPECT_EQ(SearchCondition::wordSearchPattern("são", M::Conteudo), "%SãO%");
    EXPECT_EQ(SearchCondition::wordSearchPattern("  jo ", M::IniciadoPor), "JO%");
    EXPECT_EQ(SearchCondition::wordSearchPattern("ra", M::FinalizadoPor), "%RA");
    // Empty text leaves only wildcards, which match any name that is not null.
    EXPECT_EQ(SearchCondition::wordSearchPattern("", M::Conteudo), "%%");
    EXPECT_EQ(SearchCondition::wordSearchPattern("", M::IniciadoPor), "%");
}

TEST(SearchCondition, OperatorsBindTheValueAndNeverWriteIt) {
    using C = SearchCondition::CaseMode;
    // The expected line and value are kept apart because build returns them apart: the line only
    // names the parameter, and the value is bound to it.
    struct Case {
        QString op;
        C mode;
        QString typed;
        QString line;
        QString value;
    };
    // The mode shapes both halves: Maiusculas folds both sides and raises the value, Minusculas
    // adds Lower and lowers it, and Identico leaves both as they are. Contendo, Iniciado and
    // Finalizado add % to the value, while the comparison operators add none.
    const Case cases[] = {
        {"<>", C::Maiusculas, "abc", "WHERE talvo_fold(\"NOME\") <> talvo_fold(:pValorPesquisa)", "ABC"},
        {"Contendo", C::Maiusculas, " são ", "WHERE talvo_fold(\"NOME\") LIKE talvo_fold(:pValorPesquisa)",
         "%SãO%"},
        {"Iniciado", C::Minusculas, "AB",
         "WHERE Lower(talvo_fold(\"NOME\")) LIKE Lower(talvo_fold(:pValorPesquisa))", "ab%"},
        {"Finalizado", C::Identico, "Ab", "WHERE \"NOME\" LIKE :pValorPesquisa", "%Ab"},
        {"=", C::Identico, "x' OR '1'='1", "WHERE \"NOME\" = :pValorPesquisa", "x' OR '1'='1"},
        {">=", C::Identico, "10", "WHERE \"NOME\" >= :pValorPesquisa", "10"},
    };
    for (const Case& c : cases) {
        const auto cond = SearchCondition::build("NOME", c.op, c.typed, c.mode);
        EXPECT_EQ(cond.line, c.line) << c.op.toStdString();
        EXPECT_EQ(cond.value, c.value) << c.op.toStdString();
    }
    // An unknown operator throws instead of falling back to some default comparison.
    EXPECT_THROW(SearchCondition::predicado("entre", "x"), talvo::Exception);
}

// The caller's comparison with the typed words is folded on both sides, whatever its operand.
TEST(SearchCondition, WordSearchComparisonsAreFoldedOnBothSides) {
    // The operand may be a plain, dotted or quoted name or a whole call such as UPPER(NOME). Other
    // comparisons, the spacing and the spelling of the parameter stay as the caller wrote them.
    const QPair<QString, QString> cases[] = {
        {"WHERE nome like :wordsearch", "WHERE talvo_fold(nome) like talvo_fold(:wordsearch)"},
        {"talvo_ven.produto p WHERE p.descricao like :wordsearch AND p.ativo = 1",
         "talvo_ven.produto p WHERE talvo_fold(p.descricao) like talvo_fold(:wordsearch) AND p.ativo = 1"},
        {"WHERE OPERACAO = 'D' AND NOME LIKE  :WordSearch",
         "WHERE OPERACAO = 'D' AND talvo_fold(NOME) LIKE  talvo_fold(:WordSearch)"},
        {"WHERE UPPER(NOME) LIKE :WordSearch", "WHERE talvo_fold(UPPER(NOME)) LIKE talvo_fold(:WordSearch)"},
        {"where \"Nome\" not like :wordsearch",
         "where talvo_fold(\"Nome\") not like talvo_fold(:wordsearch)"},
        // Already folded, another parameter, or no comparison: left alone.
        {"WHERE talvo_fold(nome) like talvo_fold(:wordsearch)",
         "WHERE talvo_fold(nome) like talvo_fold(:wordsearch)"},
        {"WHERE nome like :wordsearch2", "WHERE nome like :wordsearch2"},
        {"SELECT nome FROM t", "SELECT nome FROM t"},
    };
    for (const auto& [sql, folded] : cases)
        EXPECT_EQ(SearchCondition::foldWordSearch(sql), folded) << sql.toStdString();
}

TEST(SearchCondition, ReplaceConditionSwapsOnlyTheOldCondition) {
    QStringList lines = SearchCondition::wrapped("select * from T");
    // With no old condition, the new one goes in between the two markers.
    lines = SearchCondition::replaceCondition(lines, "WHERE \"A\" = :p");
    EXPECT_EQ(lines,
              (QStringList{"SELECT * FROM (", "select * from T", ")", kWhere, "WHERE \"A\" = :p", kOrder}));
    // An ordering behind the second marker must survive the next condition, so a new search keeps
    // the order chosen by a title click.
    lines << "ORDER BY \"A\"";
    lines = SearchCondition::replaceCondition(lines, "WHERE \"B\" = :p");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select * from T", ")", kWhere, "WHERE \"B\" = :p",
                                  kOrder, "ORDER BY \"A\""}));
}

TEST(SearchCondition, ReportStatementAndActiveLine) {
    EXPECT_EQ(SearchCondition::wrappedReport("select 1 from dual"),
              (QStringList{"SELECT T.*  FROM (", "select 1 from dual", ") T ", kWhere, kOrder}));
    // The two flags stand for active and inactive rows. One alone restricts the search, both
    // together need no restriction, and the leading AND means the line must follow an existing
    // condition.
    EXPECT_EQ(SearchCondition::activeLine("ATIVO", true, false), " AND ATIVO = 1 ");
    EXPECT_EQ(SearchCondition::activeLine("ATIVO", false, true), " AND ATIVO = 0 ");
    EXPECT_EQ(SearchCondition::activeLine("ATIVO", true, true), "");
}

} // namespace
