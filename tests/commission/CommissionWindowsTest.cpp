// The commission type list window on a small host database: insert defaults with a quiet method combo,
// and two list windows that each bind their own detail window.
#include "WindowTesting.h"

#include "commission/U_Tipo_Comissao.h"
#include "commission/U_Tipo_Comissao_Detalhe.h"
#include "commission/U_Tipo_Comissao_Detalhe_Variavel.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBRadioGroup.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Googletest builds a new fixture object for each test, so both members are created before the
// test body and destroyed after it. The windows in the tests are locals of the body and are
// therefore freed while the database and the user still exist.
class CommissionWindows : public ::testing::Test {
protected:
    TestDatabase database;
    ScriptedUser user;
};

// The windows are released through their own Free() and not through delete, which is why
// unique_ptr gets this deleter. unique_ptr does not call it for a null pointer, so there is no
// check here.
struct FormDeleter {
    void operator()(vcl::TForm* f) const { f->Free(); }
};

} // namespace

TEST_F(CommissionWindows, NewTypeGetsItsDefaultsAndTheComboIsSetQuietly) {
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> lista(vcl::TForm::Create<TF_Tipo_Comissao>());
    TF_Tipo_Comissao_Detalhe* detalhe = lista->F_Tipo_Comissao_Detalhe;
    ASSERT_NE(detalhe, nullptr);
    // The combo is first moved away from 0. Without this step the index check after the insert
    // could pass although nothing had reset it.
    detalhe->CMB_Apuracao->setItemIndex(3);
    // The spy is attached after the index was set to 3, so it counts just the signals sent from
    // Open and Insert onwards.
    QSignalSpy changes(detalhe->CMB_Apuracao, &vcl::TComboBox::Change);

    db::TQuery* q = lista->Q_Tipo_Comissao;
    q->Open();
    q->Insert();
    // The combo goes from 3 back to 0 with no Change signal, so a handler of that signal does not
    // run for the reset.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(detalhe->CMB_Apuracao->ItemIndex(), 0);
    // The key must be there right after Insert, before any Post. Only its sign is checked because
    // the number itself is generated.
    EXPECT_GT(q->FieldByName("ID_TIPO_COMISSAO")->AsFloat(), 0);
    EXPECT_EQ(q->FieldByName("COMPOSICAO")->AsString(), "S");
    for (const char* campo :
         {"TABELA_PRECO", "COMISSAO_FIXA", "COMISSAO_VARIAVEL", "FATURAMENTO", "LIQUIDACAO",
          "DEDUZ_ALIQUOTA_COMISSAO", "BONUS_EXTRA", "COMISSAO_ABAIXO_TABELA", "EMITE_BOLETO_NOTA",
          "ALIQUOTA_SOBREPRECO", "APLICAR_ALIQUOTA_SOBRE_PRECO"}) {
        // The null check comes first because a reading of 0 alone would not prove that a value was
        // stored.
        EXPECT_FALSE(q->FieldByName(campo)->IsNull()) << campo;
        EXPECT_EQ(q->FieldByName(campo)->AsFloat(), 0) << campo;
    }
    // The new row was not posted, so Cancel drops it and the window closes with no pending insert.
    q->Cancel();
}

// Both lists are alive at the same time, and the first is checked after the second was created. A
// detail window that attached itself to whichever list came last would fail on the first pair of
// pointers.
TEST_F(CommissionWindows, EachListBindsItsOwnDetailWindow) {
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> primeira(vcl::TForm::Create<TF_Tipo_Comissao>());
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> segunda(vcl::TForm::Create<TF_Tipo_Comissao>());
    EXPECT_EQ(primeira->F_Tipo_Comissao_Detalhe->DBEdit2->DataSource(), primeira->DSQ_Tipo_Comissao);
    EXPECT_EQ(segunda->F_Tipo_Comissao_Detalhe->DBEdit2->DataSource(), segunda->DSQ_Tipo_Comissao);
}

TEST_F(CommissionWindows, CriteriaGridsSortByTheClickedTitleButTheOverPriceGridDoesNot) {
    // The values are stored out of order: the fixed rates are 3, 1, 2 for the ids 1, 2, 3, so
    // neither sort direction matches the order of insertion. The rows all belong to type 1, which
    // the queries take as their parameter.
    database.connection().execNative(
        "INSERT INTO TALVO_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO) VALUES (1, 'Tipo');"
        "INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_FIXA (ID_CRITERIO_COMISSAO_FIXA, ID_TIPO_COMISSAO, "
        "COMISSAO) "
        "VALUES (1, 1, 3), (2, 1, 1), (3, 1, 2);"
        "INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_MARGEM (ID_CRITERIO_COMISSAO_MARGEM, ID_TIPO_COMISSAO, "
        "ALIQUOTA) "
        "VALUES (1, 1, 0.5), (2, 1, 0.25);"
        "INSERT INTO TALVO_FIN__CRITERIO_COMISSAO_SOBRE_PRECO (ID_CRITERIO_COMISSAO_SOBRE_PRE, "
        "ID_TIPO_COMISSAO, "
        "PREMIO) VALUES (1, 1, 5), (2, 1, 4);");
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> lista(vcl::TForm::Create<TF_Tipo_Comissao>());
    TF_Tipo_Comissao_Detalhe* detalhe = lista->F_Tipo_Comissao_Detalhe;
    // The parameter has to be set before Open, since it selects the type whose criteria are read.
    auto abre = [](db::TQuery* q) {
        q->ParamByName("id_tipo_comissao").setAsFloat(1);
        q->Open();
    };
    // Reads one column from the first row to the end in the order of the dataset, so the list
    // shows the sort. It leaves the cursor past the last row.
    auto coluna = [](db::TQuery* q, const char* campo) {
        QList<double> valores;
        for (q->First(); !q->Eof(); q->Next())
            valores << q->FieldByName(campo)->AsFloat();
        return valores;
    };
    abre(detalhe->Q_Comissao_Fixa);
    abre(detalhe->Q_criterio_comissao_margem);
    abre(detalhe->Q_Criterio_Sobre_Preco);

    // "Comissão %": ascending, then descending, the ordering written as the search dialog writes it.
    vcl::TColumn* comissao = detalhe->DBGrid2->Columns()->Items(5);
    // Guards the fixed position 5. If the columns are rearranged the test stops here and does not
    // go on to sort by another field.
    ASSERT_EQ(comissao->FieldName(), "COMISSAO");
    emit detalhe->DBGrid2->TitleClick(comissao);
    EXPECT_EQ(coluna(detalhe->Q_Comissao_Fixa, "COMISSAO"), (QList<double>{1, 2, 3}));
    // A second click on the same title turns the order round, from 1, 2, 3 to 3, 2, 1.
    emit detalhe->DBGrid2->TitleClick(comissao);
    EXPECT_EQ(coluna(detalhe->Q_Comissao_Fixa, "COMISSAO"), (QList<double>{3, 2, 1}));
    EXPECT_TRUE(
        detalhe->Q_Comissao_Fixa->SQL().text().contains("order by \"COMISSAO\" DESC /* ORDER DESC */"));
    // Sorting changes the SQL text, and the parameter must keep its value through that, or the
    // query would no longer select type 1.
    EXPECT_EQ(detalhe->Q_Comissao_Fixa->ParamByName("id_tipo_comissao").AsFloat(), 1);

    // This column is found by its field name, in any case of letters, so the test does not depend
    // on its position in the grid.
    vcl::TColumn* aliquota = nullptr;
    for (int i = 0; i < detalhe->DBGrid4->Columns()->Count(); ++i)
        if (detalhe->DBGrid4->Columns()->Items(i)->FieldName().compare("ALIQUOTA", Qt::CaseInsensitive) == 0)
            aliquota = detalhe->DBGrid4->Columns()->Items(i);
    ASSERT_NE(aliquota, nullptr);
    emit detalhe->DBGrid4->TitleClick(aliquota);
    EXPECT_EQ(coluna(detalhe->Q_criterio_comissao_margem, "ALIQUOTA"), (QList<double>{0.25, 0.5}));

    // The text is taken before the click, so the comparison below shows that this grid leaves its
    // query alone.
    const QString sobrePreco = detalhe->Q_Criterio_Sobre_Preco->SQL().text();
    ASSERT_GT(detalhe->DBGrid3->Columns()->Count(), 0);
    emit detalhe->DBGrid3->TitleClick(detalhe->DBGrid3->Columns()->Items(0));
    EXPECT_EQ(detalhe->Q_Criterio_Sobre_Preco->SQL().text(), sobrePreco);
}

TEST_F(CommissionWindows, VariableRuleTakesItsDefaultsAndTheDescriptionOfItsKindOnlyWhenNew) {
    // The line has the code '03' and the key 3, so the stored row can show that the code was
    // turned into its key.
    database.connection().execNative(
        "INSERT INTO TALVO_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO) VALUES (7, 'Tipo');"
        "INSERT INTO TALVO_VEN__LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (3, '03', "
        "'Miúdos');");
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> lista(vcl::TForm::Create<TF_Tipo_Comissao>());
    TF_Tipo_Comissao_Detalhe* detalhe = lista->F_Tipo_Comissao_Detalhe;
    TF_Tipo_Comissao_Detalhe_Variavel* janela = detalhe->F_Tipo_Comissao_Detalhe_Variavel;
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->Caption(), "Detalhes Tipo Comissão Variável");
    EXPECT_EQ(janela->DBRadioGroup1->DataSource(), detalhe->DSQ_Tipo_Comissao_Variavel);
    lista->Q_Tipo_Comissao->Open();
    detalhe->MainTable = lista->Q_Tipo_Comissao;
    db::TQuery* regras = detalhe->Q_Tipo_Comissao_Variavel;
    regras->ParamByName("ID_Tipo_Comissao").setAsFloat(7);
    regras->Open();
    // The order matters: the query gets its type, is opened and is handed to the window before the
    // first row is inserted.
    janela->MainTable = regras;

    regras->Insert();
    EXPECT_EQ(regras->FieldByName("ID_TIPO_COMISSAO")->AsFloat(), 7);
    EXPECT_GT(regras->FieldByName("ID_TIPO_COMISSAO_VARIAVEL")->AsFloat(), 0);
    // No kind has been chosen at this point, so the description is the one used for an empty kind.
    EXPECT_EQ(regras->FieldByName("DESCRICAO")->AsString(), "Cobertura Cota - MIX");
    EXPECT_EQ(regras->FieldByName("TIPO_PREMIO")->AsString(), "F");
    EXPECT_EQ(regras->FieldByName("TIPO_VALOR_PREMIO")->AsString(), "C");
    // Button 4 writes the kind LU. The description comes out as "Margem Lucro", which is shorter
    // than the caption of the button.
    janela->DBRadioGroup1->setItemIndex(4); // "Margem de Lucro (Tabela Preços)"
    EXPECT_EQ(regras->FieldByName("TIPO")->AsString(), "LU");
    EXPECT_EQ(regras->FieldByName("DESCRICAO")->AsString(), "Margem Lucro");
    // Only the code is set here. The key SEQUENCIAL_LINHA has to be filled in by the time the row
    // is stored.
    regras->FieldByName("CODIGO_LINHA")->setValue(Variant(QString("03")));
    regras->Post();
    // With cached updates Post keeps the row in the dataset, ApplyUpdates sends it to the database
    // and CommitUpdates clears the cache. The select below reads the table itself, so it needs
    // these steps first.
    regras->ApplyUpdates();
    regras->CommitUpdates();
    EXPECT_EQ(database.connection()
                  .selectValue("select tipo || '/' || descricao || '/' || sequencial_linha from "
                               "talvo_fin.tipo_comissao_variavel where id_tipo_comissao = 7")
                  .asString(),
              "LU/Margem Lucro/3");

    // An existing rule keeps its description when its kind changes.
    regras->Edit();
    // The row is now being edited and not inserted. The kind still follows the button, from LU to
    // IN, but the text stays.
    janela->DBRadioGroup1->setItemIndex(0);
    EXPECT_EQ(regras->FieldByName("TIPO")->AsString(), "IN");
    EXPECT_EQ(regras->FieldByName("DESCRICAO")->AsString(), "Margem Lucro");
    regras->Cancel();
}
