#include "QtPrinters.h"
#include "WindowTesting.h"

#include "search/C_PesquisaGlobal5Report.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TEdit.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

class PesquisaReportTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.reset(vcl::TForm::Create<TF_PesquisaGlobal5Report>()); }
    void onShown(std::function<void()> script) {
        user.onWindowShown = [this, script](QWidget* w) {
            if (w == dialog.get()) QTimer::singleShot(0, dialog.get(), script);
        };
    }

    TestDatabase database;
    ScriptedUser user;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
};

TEST_F(PesquisaReportTest, MultipleSelectionReturnsMarkedRowsOrTheOnlyRow) {
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    onShown([&] {
        EXPECT_TRUE(dialog->pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dialog->pnlAtivo->isVisible());
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        EXPECT_EQ(dialog->ComboBox2->Text(), "Contendo");
        EXPECT_EQ(dialog->Query->RecordCount(), 3);
        emit dialog->btnSelecionarTodos->Click();
        emit dialog->btnInverterSelecao->Click();
        dialog->Query->First();
        dialog->Query->Next();
        emit dialog->btnInverterSelecao->Click();
        EXPECT_EQ(dialog->Query->RecNo(), 2) << "the current row stays current";
        emit dialog->btnDesmarcarTodos->Click();
        dialog->grdPesquisaDblClick(); // marks the current row and accepts
    });
    EXPECT_EQ(dialog->Open(), QStringList{"2"});
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty()) << "parameters reset after use";

    // No marks among several rows: an empty list.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    onShown([&] { emit dialog->B_OK->Click(); });
    EXPECT_EQ(dialog->Open(), QStringList{});

    // One row is returned without being marked, at once.
    dialog->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM ITEM WHERE CODIGO = 3";
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    user.onWindowShown = nullptr;
    EXPECT_EQ(dialog->Open(), QStringList{"JOSE D'AVILA"});
}

TEST_F(PesquisaReportTest, ActivePanelRestrictsRowsAndNeedsAChoice) {
    // ATIVO is found anywhere in the text, also inside INATIVO.
    dialog->parametrosPesquisa.Sql =
        "SELECT CODIGO, NOME, 1 - INATIVO ATIVO FROM (SELECT CODIGO, NOME, CASE WHEN "
        "CODIGO = 2 THEN 1 ELSE 0 END INATIVO FROM ITEM)";
    dialog->parametrosPesquisa.DefaultField = 1;
    onShown([&] {
        EXPECT_EQ(dialog->parametrosPesquisa.nomeCampoAtivo, "ATIVO");
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_EQ(dialog->ComboBox1->Items(), (QStringList{"CODIGO", "NOME"}));
        EXPECT_EQ(dialog->Query->SQL().lines().last(), " AND ATIVO = 1 ");
        EXPECT_EQ(dialog->Query->RecordCount(), 2);
        EXPECT_FALSE(dialog->linhaInativa());

        dialog->chkAtivos->setChecked(false); // the click searches
        ASSERT_FALSE(user.boxes.isEmpty());
        EXPECT_EQ(user.boxes.last().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        dialog->chkInativos->setChecked(true); // one inactive row: accepted at once
    });
    EXPECT_EQ(dialog->Open(), QStringList{"2"});
}

TEST_F(PesquisaReportTest, CancelReturnsNoListAndResetsTheParameters) {
    dialog->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM ITEM";
    dialog->parametrosPesquisa.ResultField = 2;
    onShown([&] { emit dialog->B_Cancela->Click(); });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(dialog->parametrosPesquisa.ResultField.asInteger(), 1);
    EXPECT_EQ(dialog->parametrosPesquisa.DefaultOperator.asInteger(), 3);
    EXPECT_FALSE(dialog->parametrosPesquisa.utilizaMultiplasSelecao);

    // A failing statement is swallowed: no list, defaults back.
    dialog->parametrosPesquisa.Sql = "SELECT NADA FROM TABELA_INEXISTENTE";
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_TRUE(dialog->parametrosPesquisa.Sql.isEmpty());
}

} // namespace
