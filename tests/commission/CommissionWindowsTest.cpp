// The commission type list window on a small host database: insert defaults with a quiet method combo,
// and two list windows that each bind their own detail window.
#include "WindowTesting.h"

#include "commission/U_Tipo_Comissao.h"
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBEdit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

class CommissionWindows : public ::testing::Test {
protected:
    TestDatabase database;
    ScriptedUser user;
};

struct FormDeleter {
    void operator()(vcl::TForm* f) const { f->Free(); }
};

} // namespace

TEST_F(CommissionWindows, NewTypeGetsItsDefaultsAndTheComboIsSetQuietly) {
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> lista(vcl::TForm::Create<TF_Tipo_Comissao>());
    TF_Tipo_Comissao_Detalhe* detalhe = lista->F_Tipo_Comissao_Detalhe;
    ASSERT_NE(detalhe, nullptr);
    detalhe->CMB_Apuracao->setItemIndex(3);
    QSignalSpy changes(detalhe->CMB_Apuracao, &vcl::TComboBox::Change);

    db::TQuery* q = lista->Q_Tipo_Comissao;
    q->Open();
    q->Insert();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(detalhe->CMB_Apuracao->ItemIndex(), 0);
    EXPECT_GT(q->FieldByName("ID_TIPO_COMISSAO")->AsFloat(), 0);
    EXPECT_EQ(q->FieldByName("COMPOSICAO")->AsString(), "S");
    for (const char* campo :
         {"TABELA_PRECO", "COMISSAO_FIXA", "COMISSAO_VARIAVEL", "FATURAMENTO", "LIQUIDACAO",
          "DEDUZ_ALIQUOTA_COMISSAO", "BONUS_EXTRA", "COMISSAO_ABAIXO_TABELA", "EMITE_BOLETO_NOTA",
          "ALIQUOTA_SOBREPRECO", "APLICAR_ALIQUOTA_SOBRE_PRECO"}) {
        EXPECT_FALSE(q->FieldByName(campo)->IsNull()) << campo;
        EXPECT_EQ(q->FieldByName(campo)->AsFloat(), 0) << campo;
    }
    q->Cancel();
}

TEST_F(CommissionWindows, EachListBindsItsOwnDetailWindow) {
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> primeira(vcl::TForm::Create<TF_Tipo_Comissao>());
    std::unique_ptr<TF_Tipo_Comissao, FormDeleter> segunda(vcl::TForm::Create<TF_Tipo_Comissao>());
    EXPECT_EQ(primeira->F_Tipo_Comissao_Detalhe->DBEdit2->DataSource(), primeira->DSQ_Tipo_Comissao);
    EXPECT_EQ(segunda->F_Tipo_Comissao_Detalhe->DBEdit2->DataSource(), segunda->DSQ_Tipo_Comissao);
}
