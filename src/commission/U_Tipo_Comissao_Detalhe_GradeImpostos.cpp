#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "commission/CamposDataSet.h"
#include "commission/RegistroNoDataSet.h"
#include "commission/U_Tipo_Comissao_Detalhe_Impostos.h"
#include "commission/ValidacaoImposto.h"

#include "data/U_Rotinas.h"
#include "search/C_PesquisaGlobal.h"

#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "vcl/Dialogs.h"
#include "vcl/TDBGrid.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSpeedButton.h"

#include <optional>

using namespace talvo;
using namespace talvo::vcl;

// The tax grid: its rows' window, buttons and menu, and the checks before a tax row is stored.

void TF_Tipo_Comissao_Detalhe::ligaImpostos() {
    // The tax grid and its menu run the tax buttons' handlers.
    connect(DBGrid5, &TDBGrid::DblClick, this, [this] { b_ModificaImpostoClick(); });
    const QList<TMenuItem*> itens = PopupMenu5->Items();
    connect(itens[0], &TMenuItem::Click, this, [this] { B_AdicionaImpostoClick(); });
    connect(itens[1], &TMenuItem::Click, this, [this] { b_ModificaImpostoClick(); });
    connect(itens[2], &TMenuItem::Click, this, [this] { b_ExcluiImpostoClick(); });
}

// The tax tab saves the type only while it is being edited; a new type is saved only by a user who may
// insert it. False when the type may not be saved.
bool TF_Tipo_Comissao_Detalhe::gravaTipoEmEdicao() {
    if (!campos::editando(MainTable)) return true;
    if (!podeGravarTipo()) return false;
    gravaPrimeiro();
    return true;
}

void TF_Tipo_Comissao_Detalhe::B_AdicionaImpostoClick() {
    if (!podeAdicionar() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->NovoRegistro(Q_Impostos);
}

void TF_Tipo_Comissao_Detalhe::b_ModificaImpostoClick() {
    if (!podeModificar() || Q_Impostos->IsEmpty() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->AlteraRegistro(Q_Impostos);
}

void TF_Tipo_Comissao_Detalhe::b_ExcluiImpostoClick() {
    if (!podeExcluir() || Q_Impostos->IsEmpty() || !gravaTipoEmEdicao()) return;
    F_Tipo_Comissao_Detalhe_Impostos->ExcluiRegistro(Q_Impostos, true, mrYes);
}

void TF_Tipo_Comissao_Detalhe::DBGrid5TitleClick(TColumn* column) {
    OrdenaGridPorTitulo(DBGrid5, column);
}

void TF_Tipo_Comissao_Detalhe::Q_ImpostosAfterInsert(db::TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao_imposto"))
        ->setValue(ProximoSequencial(QStringLiteral("Talvo_Fin.SQ_Tipo_Comissao_imposto")));
    dataSet->FieldByName(QStringLiteral("ID_Tipo_Comissao"))->setValue(idDoTipo());
}

void TF_Tipo_Comissao_Detalhe::Q_ImpostosBeforePost(db::TDataSet* dataSet) {
    RegistroNoDataSet registro(dataSet);
    ValidacaoImposto validacao(registro, BuscaCampo);
    if (const std::optional<RecusaCriterio> recusa = validacao.valida())
        recusaCriterio(*recusa, F_Tipo_Comissao_Detalhe_Impostos);
}
