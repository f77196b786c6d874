/*
 * Checks how a script text becomes steps, how bad lines are reported and how a run is written
 * down. The parser is given the runner's syntax lookup, so these tests also fix the argument
 * counts of the real steps. A parsed step carries its line, verb and arguments, and describe()
 * turns it back into script form. The transcript is tested on its own, by feeding it events and
 * comparing the finished lines.
 */
#include "AutomationRunner.h"
#include "ScriptStep.h"
#include "Transcript.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using talvo::host::ScriptError;
using talvo::host::ScriptParser;
using talvo::host::Transcript;

namespace {

// Scripts are read against the runner's own steps.
std::vector<talvo::host::ScriptStep> parse(const QString& text) {
    // The lookup is passed as a function, so the parser itself knows no verbs; a verb the runner
    // does not list is an unknown step.
    return ScriptParser::parse(text, AutomationRunner::syntaxOf);
}

} // namespace

TEST(ScriptParser, ReadsStepsSkippingCommentsAndBlankLines) {
    // Eleven lines, of which a comment and a blank one yield nothing, so nine steps are left. One
    // line ends in CR LF to show that the CR does not stick to the last argument.
    const auto steps =
        parse(QStringLiteral("# a tour\n"
                             "\n"
                             "call ex_tipo_comissao modal\r\n"
                             "  type F_Tipo_Comissao.Edit1 \"  two  blanks \"\n"
                             "expect F_Erro.Memo1 text Linha um\n"
                             "sql delete from talvo.talvo_session where name = 'a  b'\n"
                             "expect-sql \"select count(*) from t\" 0\n"
                             "select F_Fretes_CTRC.DBGrid1 NUMERO_CTRC 101 103\n"
                             "expect-clipboard \"a\\r\\nb\\\"c\"\n"
                             "set-cell F_X.grdIndicadoresDBTableView1 TIPO_COMISSAO Prêmio fixo\n"
                             "click-title F_X.DBGrid2 DESCRICAO_LINHA\n"));
    ASSERT_EQ(steps.size(), 9u);
    // Line numbers count the skipped lines as well, so an error message points at the right place
    // in the script.
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].verb, "call");
    EXPECT_EQ(steps[0].args, QStringList({"ex_tipo_comissao", "modal"}));
    // Quotes keep leading, trailing and double blanks, while the indentation before the verb is
    // dropped.
    EXPECT_EQ(steps[1].args, QStringList({"F_Tipo_Comissao.Edit1", "  two  blanks "}));
    // Surplus words of the last argument are joined again.
    EXPECT_EQ(steps[2].args, QStringList({"F_Erro.Memo1", "text", "Linha um"}));
    // The statement is taken as written, blanks and quotes included.
    EXPECT_EQ(steps[3].args, QStringList({"delete from talvo.talvo_session where name = 'a  b'"}));
    // The quoted statement is one argument, so the blanks inside it do not shift the expected
    // value.
    EXPECT_EQ(steps[4].args, QStringList({"select count(*) from t", "0"}));
    // "select" takes any number of values, so here the surplus words stay separate arguments
    // instead of being joined.
    EXPECT_EQ(steps[5].args, QStringList({"F_Fretes_CTRC.DBGrid1", "NUMERO_CTRC", "101", "103"}));
    EXPECT_EQ(steps[6].line, 9);
    // Inside quotes, \r, \n and \" are escapes for CR, LF and a quote.
    EXPECT_EQ(steps[6].args, QStringList({"a\r\nb\"c"}));
    // A cell's value takes the rest of the line, as typed text does.
    EXPECT_EQ(steps[7].args, QStringList({"F_X.grdIndicadoresDBTableView1", "TIPO_COMISSAO", "Prêmio fixo"}));
    EXPECT_EQ(steps[8].args, QStringList({"F_X.DBGrid2", "DESCRICAO_LINHA"}));
}

TEST(ScriptParser, EmptyQuotedArgumentIsKept) {
    const auto steps = parse(QStringLiteral("expect F_Erro.Memo1 text \"\""));
    // Without the quotes the text would be missing altogether; with them it is an argument of
    // length zero.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].args, QStringList({"F_Erro.Memo1", "text", ""}));
}

TEST(ScriptParser, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* script;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"click A\nfrobnicate X", 2, "unknown step \"frobnicate\""},
        {"\n\nclick", 3, "\"click\" takes 1 argument(s), got 0"},
        {"click A B", 1, "\"click\" takes 1 argument(s), got 2"},
        {"select G COL", 1, "\"select\" takes at least 3 argument(s), got 2"},
        {"set-cell G COL", 1, "\"set-cell\" takes 3 argument(s), got 2"},
        {"click-title G", 1, "\"click-title\" takes 2 argument(s), got 1"},
        {"click-title G COL X", 1, "\"click-title\" takes 2 argument(s), got 3"},
        {"call", 1, "\"call\" takes 1 to 2 argument(s), got 0"},
        {"sql", 1, "\"sql\" takes 1 argument(s), got 0"},
        {"# fine\ntype A \"open", 2, "unterminated quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            parse(QString::fromUtf8(c.script));
            // A script that is accepted throws nothing, so without this line such a case would
            // pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason));
        }
    }
}

TEST(ScriptParser, DescribeQuotesWhatNeedsIt) {
    const auto steps = parse(QStringLiteral("type A.B \"x y\"\nsql select 'a b' from dual"));
    // A text argument with a blank gets its quotes back, so the line can be parsed again. The SQL
    // statement is printed bare, since the parser takes it as written.
    EXPECT_EQ(steps[0].describe(), "type A.B \"x y\"");
    EXPECT_EQ(steps[1].describe(), "sql select 'a b' from dual");
}

TEST(Transcript, RecordsOneLinePerEventWithEscapedTexts) {
    Transcript t;
    t.step(4, QStringLiteral("call DBSync"));
    t.messageBox(QStringLiteral("Warning"), QStringLiteral("Atenção"),
                 QStringLiteral("Linha 1\r\nLinha \"2\""), {QStringLiteral("OK")}, QStringLiteral("OK"));
    t.windowShown(QStringLiteral("F_Erro"), QStringLiteral("TF_Erro"), QStringLiteral("Mensagem"), true);
    t.windowClosed(QStringLiteral("F_Erro"));
    t.failure(9, QStringLiteral("no answer"));
    // CR, LF and quotes inside a text are escaped, so each event stays on one line however long
    // the message is. The final "modal" comes from the last argument of windowShown().
    EXPECT_EQ(t.lines(),
              QStringList({
                  "step 4: call DBSync",
                  "message box: icon=Warning caption=\"Atenção\" text=\"Linha 1\\r\\nLinha \\\"2\\\"\" "
                  "buttons=OK answer=OK",
                  "window shown: F_Erro (TF_Erro) \"Mensagem\" modal",
                  "window closed: F_Erro",
                  "FAILED at line 9: no answer",
              }));
}
