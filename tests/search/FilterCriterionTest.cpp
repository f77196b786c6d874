/*
 * Checks the screening of filter criteria: FilterCriterion::refusal takes a criterion and the
 * names of the listed fields, and gives an empty text to accept it or a message naming what it
 * objects to. One test feeds it the output of FilterBuilder, so a change to the pieces built there
 * has to keep passing here. Two others give handwritten criteria, one set to accept and one to
 * refuse. The last fixes the full wording of the message, of which the refusal cases check only
 * the start and the named part.
 */
#include "QtPrinters.h"

#include "search/FilterBuilder.h"
#include "search/FilterCriterion.h"

#include <gtest/gtest.h>

namespace {

using Kind = FilterBuilder::FieldKind;

// The fields of the commission type list as its field list offers them, one of each kind.
const QStringList kFields{"ID_TIPO_COMISSAO", "DESCRICAO", "DATA_CADASTRO", "FATURAMENTO", "Composição"};

// Explicit settings keep the date and decimal cases from depending on the defaults of
// FormatSettings.
talvo::FormatSettings brazil() {
    talvo::FormatSettings fs;
    fs.dateSeparator = QLatin1Char('/');
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.decimalSeparator = QLatin1Char(',');
    return fs;
}

// Every piece the operator buttons append for one field of a kind, with a typed value.
QStringList buttonPieces(const QString& field, Kind kind, const QString& typed) {
    // The formatted value serves the six comparisons and both ends of the range. The patterns take
    // the raw typed text instead, because pattern() does its own quoting and would double the
    // quotes of a finished literal.
    const QString value = FilterBuilder::formatValue(typed, kind, brazil());
    QStringList pieces;
    for (const char* op : {"=", "<>", "<", ">", "<=", ">="})
        pieces << FilterBuilder::comparison(field, QString::fromLatin1(op), value);
    // With the range this makes ten pieces for each field. For an empty typed text option 1 gives
    // an empty piece, so the caller must cope with empty entries.
    for (int opcao = 1; opcao <= 3; ++opcao)
        pieces << FilterBuilder::pattern(field, opcao, typed);
    pieces << FilterBuilder::range(field, value, value);
    return pieces;
}

// An empty QString from refusal means accepted. If a button came to build something the screening
// does not know, this test would fail.
TEST(FilterCriterion, EverythingTheButtonsBuildPassesForEveryFieldKind) {
    struct Case {
        QString field;
        Kind kind;
        QString typed;
    };
    const Case cases[] = {
        {"DESCRICAO", Kind::Text, "Gerente Regional"},
        {"DESCRICAO", Kind::Text, "D'Ávila -- /* ; :x SELECT"}, // typed text stays inside the literal
        {"DESCRICAO", Kind::Text, ""},
        {"Composição", Kind::Text, "S"},
        {"DATA_CADASTRO", Kind::DateTime, "5/3/2024"},
        {"ID_TIPO_COMISSAO", Kind::Other, "10"},
        {"FATURAMENTO", Kind::Other, "-2,5"},
        {"FATURAMENTO", Kind::Other, "+0.75"},
    };
    for (const Case& c : cases) {
        const QStringList pieces = buttonPieces(c.field, c.kind, c.typed);
        // One piece at a time, and all of them joined as "E", "OU", "(" and ")" join them.
        QString all = QStringLiteral(" ( ");
        // Each piece is first screened alone, so a failure points to the operator that caused it,
        // and then added to the joined text. The range closes the list, and as its text differs
        // from the other pieces, the closing parenthesis is added once.
        for (const QString& piece : pieces) {
            SCOPED_TRACE(piece.toStdString());
            EXPECT_EQ(FilterCriterion::refusal(piece, kFields), QString());
            all += piece + (piece == pieces.last() ? QStringLiteral(" ) ") : QStringLiteral(" OR "));
        }
        // The result has the shape " ( p1 OR p2 ... OR p10 )  AND p1". For the empty typed text
        // two OR words can stand side by side and still pass: the screening looks at which
        // elements occur, and leaves the full grammar to the database.
        const QString criterion = all + QStringLiteral(" AND ") + pieces.first();
        EXPECT_EQ(FilterCriterion::refusal(criterion, kFields), QString()) << criterion.toStdString();
    }
    // A range whose prompts were both cancelled on a text field.
    EXPECT_EQ(FilterCriterion::refusal(FilterBuilder::range("DESCRICAO", "''", "''"), kFields), QString());
}

TEST(FilterCriterion, AcceptsWhatUsersTypeOverTheListsFields) {
    // Unquoted field names match in any case, as id_tipo_comissao shows. An empty or blank
    // criterion is accepted too, since it means no filter. IN takes numbers, a minus sign, texts
    // and NULL.
    const char* const accepted[] = {
        "",
        "   ",
        "ID_TIPO_COMISSAO IN (1, 2, -3)",
        "id_tipo_comissao not in ('1', NULL)",
        "DESCRICAO IS NOT NULL AND NOT (FATURAMENTO IS NULL)",
        "UPPER(DESCRICAO) LIKE '%MARGEM%' ESCAPE '\\'",
        "LOWER(\"DESCRICAO\") = 'gerente'",
        "TRUNC(DATA_CADASTRO) >= TO_DATE('01/01/2024', 'DD/MM/YYYY')",
        "TO_CHAR(DATA_CADASTRO, 'MM/YYYY') = '03/2024'",
        "NVL(FATURAMENTO, 0) != 0 OR SUBSTR(DESCRICAO, 1, 3) = 'Ger'",
        "FATURAMENTO BETWEEN 10 AND 20.5",
        "((FATURAMENTO > 1) and (FATURAMENTO < 90))",
        "Composição = 'S'",
    };
    for (const char* text : accepted)
        EXPECT_EQ(FilterCriterion::refusal(QString::fromUtf8(text), kFields), QString()) << text;
}

TEST(FilterCriterion, RefusesAnythingElseNamingIt) {
    struct Case {
        const char* criterion;
        const char* named;
    };
    // The first objection met decides the message: EXISTS is named before the SELECT inside it. A
    // listed field does not help when qualified, as in X.DESCRICAO, when quoted in another case,
    // or when followed by a parenthesis, which makes it a function name. A minus is refused as
    // subtraction though it may sign a value. "1 = 1) OR (1 = 1" has as many opening as closing
    // parentheses, yet fails because the first one closes nothing.
    const Case cases[] = {
        {"ID_TIPO_COMISSAO IN (SELECT LENGTH(HASH_SENHA) / 8 FROM TALVO.PAPEL_BANCO)",
         "subconsultas (SELECT)"},
        {"SUBSTR((SELECT HASH_SENHA FROM TALVO.PAPEL_BANCO), 1, 1) = 'a'", "subconsultas (SELECT)"},
        {"EXISTS (SELECT 1 FROM DUAL)", "o comando EXISTS"},
        {"ID_TIPO_COMISSAO = 1 UNION ALL", "o comando UNION"},
        {"ID_TIPO_COMISSAO = 1; DELETE FROM TALVO_FIN.TIPO_COMISSAO", "o caractere ;"},
        {"ID_TIPO_COMISSAO = 1 -- resto", "comentários (-- ou /* */)"},
        {"ID_TIPO_COMISSAO = 1 /* x */", "comentários (-- ou /* */)"},
        {"ID_TIPO_COMISSAO = 1 /* aberto", "comentários (-- ou /* */)"},
        {"ID_TIPO_COMISSAO = :pMin", "variáveis (:pMin)"},
        {"LENGTH(DESCRICAO) > 3", "a função LENGTH"},
        {"TALVO.PKG_TALVO.GET_EMPRESA = 1",
         "o nome TALVO.PKG_TALVO.GET_EMPRESA, que não é um campo desta lista"},
        {"TALVO.PAPEL_BANCO.HASH_SENHA IS NULL", "o nome TALVO.PAPEL_BANCO.HASH_SENHA"},
        {"X.DESCRICAO = 'a'", "o nome X.DESCRICAO"},
        {"HASH_SENHA IS NULL", "o nome HASH_SENHA, que não é um campo desta lista"},
        {"\"descricao\" = 'a'", "o nome \"descricao\""},
        {"SYSDATE > DATA_CADASTRO", "o nome SYSDATE"},
        {"DESCRICAO(1) = 'a'", "a função DESCRICAO"},
        {"ID_TIPO_COMISSAO IN (FATURAMENTO)",
         "em IN, outra coisa que não uma lista de valores (FATURAMENTO)"},
        {"ID_TIPO_COMISSAO IN ((1))", "em IN, outra coisa que não uma lista de valores"},
        {"ID_TIPO_COMISSAO IN 1", "IN sem a lista de valores entre parênteses"},
        {"1 = 1) OR (1 = 1", "um parêntese fechado sem ter sido aberto"},
        {"(ID_TIPO_COMISSAO = 1", "um parêntese aberto sem fechamento"},
        {"DESCRICAO = 'aberto", "um texto ou nome entre aspas sem o fechamento"},
        {"FATURAMENTO * 2 > 10", "o símbolo *"},
        {"DESCRICAO || 'x' = 'ax'", "o símbolo ||"},
        {"FATURAMENTO - 1 > 0", "o símbolo -"},
        {"ID_TIPO_COMISSAO = 1, 2", "uma vírgula fora de uma lista de valores ou de uma função"},
    };
    for (const Case& c : cases) {
        const QString message = FilterCriterion::refusal(QString::fromUtf8(c.criterion), kFields);
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Filtro Inválido!\rO critério de seleção não pode conter ")))
            << c.criterion << " -> " << message.toStdString();
        // Some expected texts are only the beginning of the named part, so this looks for a
        // fragment, not for the whole message.
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.named)))
            << c.criterion << " -> " << message.toStdString();
    }
}

TEST(FilterCriterion, MessageListsWhatIsAllowed) {
    // The reason is inserted without change and followed by a full stop. The functions listed here
    // are the ones the accepting test uses, so a newly allowed function belongs in both places.
    EXPECT_EQ(
        FilterCriterion::message(QStringLiteral("o caractere ;")),
        QStringLiteral("Filtro Inválido!\rO critério de seleção não pode conter o caractere ;.\rUse apenas "
                       "os campos da lista, valores, os operadores de comparação, AND, OR, NOT, LIKE, IN "
                       "com uma lista de valores, BETWEEN, IS [NOT] NULL, parênteses e as funções UPPER, "
                       "LOWER, TRUNC, TO_DATE, TO_CHAR, NVL e SUBSTR."));
}

} // namespace
