/*
 * Wires up five numeric controls and starts the user on the initial margin limit; lookups and
 * checks have no place here, and FirstTabField is set before the base FormShow so that it can be
 * used there.
 */
#include "commission/U_tipo_Comissao_Detalhe_Margem.h"

#include "ui_U_tipo_Comissao_Detalhe_Margem.h"

#include "vcl/TDBNumEdit.h"

TF_Tipo_Comissao_Detalhe_Margem::TF_Tipo_Comissao_Detalhe_Margem(QWidget* owner) : TF_DetailGrid2(owner) {
    Ui::TF_Tipo_Comissao_Detalhe_Margem ui;
    ui.setupUi(this);
    setObjectName(QStringLiteral("F_Tipo_Comissao_Detalhe_Margem"));
    dbnALIQUOTA_INICIAL = ui.dbnALIQUOTA_INICIAL;
    dbnALIQUOTA_FINAL = ui.dbnALIQUOTA_FINAL;
    dbnVENCIMENTO_INICIAL = ui.dbnVENCIMENTO_INICIAL;
    dbnVENCIMENTO_FINAL = ui.dbnVENCIMENTO_FINAL;
    dbnALIQUOTA = ui.dbnALIQUOTA;
}

void TF_Tipo_Comissao_Detalhe_Margem::FormShow() {
    FirstTabField = dbnALIQUOTA_INICIAL;
    TF_DetailGrid2::FormShow();
}
