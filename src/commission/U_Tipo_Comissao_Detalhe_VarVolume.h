#pragma once

#include "framework/C_DetailGrid5.h"

namespace talvo::vcl {
class TDBEdit;
class TDBText;
class TLabel;
class TSpeedButton;
class TcxDBImageComboBox;
} // namespace talvo::vcl

// One volume band of a commission type: its commercial indicator, the basis it is measured on, its
// limits and rate. Edits the band row of the detail window's bands dataset (handed over as MainTable);
// the defaults and checks of a band live with that dataset.
class TF_Tipo_Comissao_Detalhe_VarVolume : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_VarVolume(QWidget* owner = nullptr);

    // 0: the user chooses weight or value; 1: the basis is quantity. Set before the window is shown.
    int FBaseCalculo = 0;

    talvo::vcl::TLabel* Label1;
    talvo::vcl::TLabel* Label2;
    talvo::vcl::TLabel* Label3;
    talvo::vcl::TLabel* Label4;
    talvo::vcl::TLabel* Label5;
    talvo::vcl::TLabel* Label6;
    talvo::vcl::TDBText* txtIdComissaoVarVolume;
    talvo::vcl::TDBEdit* edtIndicadorComercial;
    talvo::vcl::TSpeedButton* btnIndicadorComercial;
    talvo::vcl::TDBText* txtIndicadorComercial;
    talvo::vcl::TcxDBImageComboBox* cmbBaseCalculo;
    talvo::vcl::TDBEdit* edtFaixaInicial1;
    talvo::vcl::TDBEdit* edtFaixaFinal1;
    talvo::vcl::TDBEdit* edtAliquota1;

public Q_SLOTS:
    void FormShow() override;
    virtual void btnIndicadorComercialClick();
    virtual void edtIndicadorComercialExit();
    virtual void edtIndicadorComercialKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void edtAliquota1Exit();

private:
    void ligaFonte();
};
