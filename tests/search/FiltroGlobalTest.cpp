/*
 * Drives the filter dialog against a query on ITEM that has a parameter of its own, both hidden
 * and as a modal window. In hidden mode Filtro works at once on the criterion and ordering already
 * in the controls; in modal mode a script queues the user's answers, presses buttons and closes
 * the window. Either way the returned text is a complete statement that still carries :pMin, so
 * whoever runs it must bind that parameter again. The scripted user records the boxes and prompts
 * that appear, which lets the tests check what was asked as well as what was built.
 */
#include "QtPrinters.h"
#include "WindowTesting.h"

#include "search/C_FiltroGlobal.h"

#include "core/Exception.h"
#include "db/StatementTrace.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TCheckBox.h"
#include "vcl/TListBox.h"
#include "vcl/TMemo.h"
#include "vcl/TSpeedButton.h"

#include <QTimer>

#include <gtest/gtest-spi.h>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Gives each test an open query, a dialog prepared with that query's SQL, and a scripted user. The
// query and the dialog are raw pointers owned by the fixture and deleted in TearDown, the dialog
// first because it was given the query to work on. The database is the first member, so it exists
// before the query opens and outlives everything else here.
class FiltroGlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        query = new db::TQuery;
        query->SQL().add("select * from ITEM where CODIGO >= :pMin");
        // The parameter needs a value before Open; the hidden mode test later expects to find this
        // 1 among the values the dialog carries over.
        query->ParamByName("pMin").setAsFloat(1);
        query->Open();
        dialog = vcl::TForm::Create<TF_FiltroGlobal>();
        dialog->SQL_MAINTABLE = query->SQL().text();
    }
    void TearDown() override {
        delete dialog;
        delete query;
    }
    void select(vcl::TListBox* list, const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        // A fatal assertion leaves only this helper, not the calling test, so a missing name shows
        // up as a failure here and the script then goes on with the old selection.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
    }
    // Runs the dialog modally; `script` acts on the shown dialog and must close it.
    QString runModal(const std::function<void()>& script) {
        // Message boxes and prompts may be shown as well, so the script starts only for the dialog
        // itself. The zero timer puts it off until the modal loop is running; called directly, it
        // would act on a window still being shown.
        user.onWindowShown = [&](QWidget* w) {
            if (w == dialog) QTimer::singleShot(0, dialog, script);
        };
        // This call blocks until the script closes the dialog, which keeps the script held by
        // reference alive while it runs.
        return dialog->Filtro(query, false);
    }

    TestDatabase database;
    ScriptedUser user;
    db::TQuery* query = nullptr;
    TF_FiltroGlobal* dialog = nullptr;
};

// The window tests' scripted user: a Yes/No question nobody scripted fails the test instead of being
// answered silently, and agrees to nothing.
TEST(ScriptedUserTest, AnUnscriptedMessageBoxFailsTheTest) {
    ScriptedUser user;
    // Starting from mrYes proves that the call really assigned mrCancel.
    talvo::vcl::TModalResult result = talvo::vcl::mrYes;
    // The macro catches the expected failure, so this test passes only when the unscripted box
    // reports one.
    EXPECT_NONFATAL_FAILURE(
        result = talvo::vcl::MessageDlg(QStringLiteral("Excluir o registro?"),
                                        talvo::vcl::TMsgDlgType::mtConfirmation,
                                        {talvo::vcl::TMsgDlgBtn::mbYes, talvo::vcl::TMsgDlgBtn::mbNo}),
        "unexpected message box");
    EXPECT_EQ(result, talvo::vcl::mrCancel);
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_EQ(user.boxes[0].text, QStringLiteral("Excluir o registro?"));

    // Answers are queued in advance, because MessageDlg takes one while it runs.
    user.answer(talvo::vcl::mrNo);
    EXPECT_EQ(talvo::vcl::MessageDlg(QStringLiteral("Excluir o registro?"),
                                     talvo::vcl::TMsgDlgType::mtConfirmation,
                                     {talvo::vcl::TMsgDlgBtn::mbYes, talvo::vcl::TMsgDlgBtn::mbNo}),
              talvo::vcl::mrNo);
}

TEST_F(FiltroGlobalTest, HiddenModeBuildsProvesAndCarriesParameters) {
    dialog->MemoWhere->setText(" \"NOME\" like 'JO%'");
    dialog->CONDICAO_EXTRA = "CODIGO < 10";
    dialog->ListFieldOrderSelect->setItems({"CODIGO desc"});
    // Created after the fixture opened its query, the trace holds only what Filtro itself sends.
    db::StatementTrace trace;
    const QString result = dialog->Filtro(query, true);
    EXPECT_EQ(result,
              "SELECT * FROM ( select * from ITEM where CODIGO >= :pMin) X where ( \"NOME\" like 'JO%') AND "
              "(CODIGO < 10)/* Clausula ORDER BY */ order by \"CODIGO\" desc");
    ASSERT_EQ(trace.records().size(), 1);
    // The false condition has to come before the ordering; after it the statement would not parse.
    EXPECT_TRUE(trace.records().first().sql.contains("(CODIGO < 10) and 1 = 0/* Clausula ORDER BY */"));
    ASSERT_EQ(dialog->ParametersCount, 1);
    // Each parameter is a row with its value at index 0 and its name at index 1.
    EXPECT_EQ(dialog->ParametersValues.at(0).at(1).asString(), "pMin");
    EXPECT_EQ(dialog->ParametersValues.at(0).at(0).asFloat(), 1.0);
    // CODIGO is left out because it is already chosen for the ordering, even though its entry
    // there carries desc.
    EXPECT_EQ(dialog->ListFieldOrder->Items(), (QStringList{"DATA", "NOME"}));

    // The statement runs and gives the expected rows.
    query->SQL().setText(result);
    // The text was replaced, so the parameter is set again before the query is opened.
    query->ParamByName("pMin").setAsFloat(1);
    query->Open();
    QStringList names;
    for (query->First(); !query->Eof(); query->Next())
        names << query->FieldByName("NOME")->AsString();
    EXPECT_EQ(names, (QStringList{"JOSE D'AVILA", "JOAO"}));
}

TEST_F(FiltroGlobalTest, FailingCriterionShowsTheErrorAndAbortsSilently) {
    // The doubled sign is left for the database to find, which is why the box ends in an ORA-
    // error.
    dialog->MemoWhere->setText("NOME = = 1");
    user.answer(vcl::mrOk);
    // The box has already told the user, so EAbort only stops the caller.
    EXPECT_THROW(dialog->Filtro(query, true), EAbort);
    ASSERT_EQ(user.boxes.size(), 1);
    EXPECT_TRUE(user.boxes.first().text.startsWith(
        "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rORA-"))
        << user.boxes.first().text.toStdString();
    EXPECT_EQ(user.boxes.first().icon, vcl::TMsgDlgType::mtError);
}

TEST_F(FiltroGlobalTest, EmptyCriterionGivesTheWrappedBaseOnly) {
    dialog->MemoWhere->setText("   ");
    db::StatementTrace trace;
    EXPECT_EQ(dialog->Filtro(query, true), "SELECT * FROM ( select * from ITEM where CODIGO >= :pMin) X");
    // Blanks count as no criterion: the false test follows a plain "where", and the returned text
    // has no condition.
    EXPECT_EQ(trace.statements(),
              (QStringList{"SELECT * FROM ( select * from ITEM where CODIGO >= :pMin) X where 1 = 0"}));
}

TEST_F(FiltroGlobalTest, OperatorButtonsAppendFormattedPieces) {
    struct Case {
        QString field;
        int button;
        QString typed;
        QString piece;
    };
    // Each case names a field, an index into SpeedButtons, the typed answer and the piece
    // expected. The field's kind decides the quoting: 10 stays bare for CODIGO and becomes '10'
    // for NOME. The last case shows that an empty answer can append nothing at all.
    const Case cases[] = {
        {"CODIGO", 3, "10", " \"CODIGO\" = 10"},
        {"NOME", 3, "10", " \"NOME\" = '10'"},
        {"NOME", 6, "D'AVILA", " \"NOME\" <> 'D''AVILA'"},
        {"DATA", 15, "5/3/2024", " \"DATA\" >= TO_DATE('05/03/2024', 'DD-MM-YYYY')"},
        {"NOME", 11, "D'AV", " \"NOME\" like '%D''AV%'"},
        {"NOME", 7, " JO ", " \"NOME\" like 'JO%'"},
        {"NOME", 10, "VILA", " \"NOME\" like '%VILA'"},
        {"CODIGO", 14, "", ""},
    };
    const QString result = runModal([&] {
        for (const Case& c : cases) {
            // The buttons append to the memo, so it is emptied to see one piece at a time.
            dialog->MemoWhere->setText(QString());
            select(dialog->ListFieldWhere, c.field);
            // The answer must be queued before the click, since the prompt opens and is answered
            // during it.
            user.type(c.typed);
            emit dialog->SpeedButtons[c.button]->Click();
            EXPECT_EQ(dialog->MemoWhere->Text(), c.piece) << c.typed.toStdString();
        }
        // A criterion with a quoted value runs on the database.
        dialog->MemoWhere->setText(QString());
        select(dialog->ListFieldWhere, "NOME");
        user.type("D'AV");
        emit dialog->SpeedButtons[11]->Click();
        emit dialog->B_OK->Click();
    });
    EXPECT_EQ(result,
              "SELECT * FROM ( select * from ITEM where CODIGO >= :pMin) X where ( \"NOME\" like '%D''AV%')");
    EXPECT_TRUE(user.boxes.isEmpty());
    EXPECT_EQ(user.prompts.first().caption, "Valor igual a");

    query->SQL().setText(result);
    query->ParamByName("pMin").setAsFloat(1);
    query->Open();
    EXPECT_EQ(query->RecordCount(), 1);
    // Only the name JOSE D'AVILA contains D'AV, so the doubled quote found its row.
    EXPECT_EQ(query->FieldByName("CODIGO")->AsInteger(), 3);
}

TEST_F(FiltroGlobalTest, BadInputIsReportedAndAppendsNothing) {
    const QString before = query->SQL().text();
    const QString result = runModal([&] {
        // Invalid date: error box, silent end, nothing appended.
        user.answer(vcl::mrOk, 5);
        select(dialog->ListFieldWhere, "DATA");
        user.type("31/02/2024");
        // The handler is called directly rather than through Click, so that the exception reaches
        // the macro.
        EXPECT_THROW(dialog->SpeedButton3Click(), EAbort);
        EXPECT_EQ(dialog->MemoWhere->Text(), "");
        ASSERT_EQ(user.boxes.size(), 1);
        EXPECT_EQ(user.boxes.last().text, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA");

        // A value of a number field that is not a number never reaches the criterion.
        select(dialog->ListFieldWhere, "CODIGO");
        user.type("1 OR 1=1");
        EXPECT_THROW(dialog->SpeedButton3Click(), EAbort);
        EXPECT_EQ(dialog->MemoWhere->Text(), "");
        ASSERT_EQ(user.boxes.size(), 2);
        EXPECT_EQ(user.boxes.last().text, "Número Inválido!\n\r'1 OR 1=1' não é um número.");
        user.type("1");
        // The lower bound 1 is good, yet nothing is appended: both bounds must be valid before the
        // range is written.
        user.type("2) OR (1=1");
        EXPECT_THROW(dialog->SpeedButton12Click(), EAbort);
        EXPECT_EQ(dialog->MemoWhere->Text(), "");
        EXPECT_EQ(user.boxes.size(), 3);

        // No field selected: the prompt comes first, then the box.
        dialog->ListFieldWhere->setCurrentRow(-1);
        user.type("10");
        dialog->SpeedButton3Click();
        EXPECT_EQ(user.boxes.last().text, "Selecione um campo disponível!");
        // One prompt for the date, one for the number, two for the range and one without a field
        // make five.
        EXPECT_EQ(user.prompts.size(), 5);
        // Pattern operators raise the error before any prompt; the range shows the box and asks nothing.
        EXPECT_THROW(dialog->SpeedButton7Click(), Exception);
        dialog->SpeedButton12Click();
        EXPECT_EQ(user.boxes.size(), 5);
        EXPECT_EQ(user.prompts.size(), 5);
        EXPECT_EQ(dialog->MemoWhere->Text(), "");

        // A range with both prompts cancelled on a text field.
        select(dialog->ListFieldWhere, "NOME");
        // On a text field a cancelled prompt counts as an empty text, so the range is still
        // written with two empty literals.
        user.cancelPrompt();
        user.cancelPrompt();
        dialog->SpeedButton12Click();
        EXPECT_EQ(dialog->MemoWhere->Text(), " \"NOME\" BETWEEN '' AND ''");
        emit dialog->B_Cancela->Click();
    });
    // Cancelling returns the query's own SQL, although the memo holds a criterion by then.
    EXPECT_EQ(result, before);
}

TEST_F(FiltroGlobalTest, RestoreBringsBackTheOpeningCriterion) {
    dialog->MemoWhere->setText("CODIGO = 1");
    runModal([&] {
        emit dialog->SpeedButtons[1]->Click();
        EXPECT_EQ(dialog->MemoWhere->Text(), "");
        // Buttons 9 and 4 append " AND " and " ( "; their outer blanks meet, which explains the
        // double blank. Button 2 then discards this and brings back the text the memo had when the
        // dialog opened.
        emit dialog->SpeedButtons[9]->Click();
        emit dialog->SpeedButtons[4]->Click();
        EXPECT_EQ(dialog->MemoWhere->Text(), " AND  ( ");
        emit dialog->SpeedButtons[2]->Click();
        EXPECT_EQ(dialog->MemoWhere->Text(), "CODIGO = 1");
        dialog->Close();
    });
}

TEST_F(FiltroGlobalTest, OrderingPageMovesFieldsBothWays) {
    // A chosen name that the query does not offer takes nothing away from the available fields.
    dialog->ListFieldOrderSelect->setItems({"XPTO"});
    const QString result = runModal([&] {
        EXPECT_EQ(dialog->ListFieldOrder->Items(), (QStringList{"CODIGO", "DATA", "NOME"}));
        select(dialog->ListFieldOrder, "NOME");
        dialog->ckDesc->setChecked(true);
        emit dialog->B_adiciona->Click();
        EXPECT_EQ(dialog->ListFieldOrderSelect->Items(), (QStringList{"XPTO", "NOME desc"}));
        EXPECT_EQ(dialog->ListFieldOrder->Items(), (QStringList{"CODIGO", "DATA"}));
        select(dialog->ListFieldOrderSelect, "NOME desc");
        // Removing an entry drops its desc and puts the bare name back among the available fields.
        emit dialog->B_Remove->Click();
        EXPECT_EQ(dialog->ListFieldOrder->Items(), (QStringList{"CODIGO", "DATA", "NOME"}));
        select(dialog->ListFieldOrder, "CODIGO");
        dialog->ckDesc->setChecked(false);
        // A double click adds the field just as the button does, following the same check box.
        dialog->ListFieldOrderDblClick();
        EXPECT_EQ(dialog->ListFieldOrderSelect->Items(), (QStringList{"XPTO", "CODIGO"}));
        // XPTO is no field of the query, so it is taken out before the ordering is accepted.
        dialog->ListFieldOrderSelect->setItems({"CODIGO"});
        emit dialog->B_OK->Click();
    });
    EXPECT_EQ(
        result,
        "SELECT * FROM ( select * from ITEM where CODIGO >= :pMin) X/* Clausula ORDER BY */ order by CODIGO");
}

} // namespace
