#pragma once

#include "framework/C_DetailGrid5.h"

#include "core/Variant.h"

namespace talvo::vcl {
class TDBEdit;
}

// One tax deducted from the commission of a type: the tax type, the income-tax withholding code, the
// commission kind that receives the deduction and the rate. The controls write into the current row of
// the detail window's taxes; a tax type or kind that matches nothing, or a rate outside 0 to 100, keeps
// the user in the field.
class TF_Tipo_Comissao_Detalhe_Impostos : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_Impostos(QWidget* owner = nullptr);

    talvo::vcl::TDBEdit* DBEdit1;
    talvo::vcl::TDBEdit* DBEdit3;
    talvo::vcl::TDBEdit* DBEdit2;
    talvo::vcl::TDBEdit* DBEdit5;
    talvo::vcl::TSpeedButton* b_linha;
    talvo::vcl::TSpeedButton* b_tiporetencao;
    talvo::vcl::TSpeedButton* SpeedButton1;

public Q_SLOTS:
    virtual void DBEdit1Exit();
    virtual void DBEdit2Exit();
    virtual void DBEdit3Exit();
    virtual void DBEdit5Exit();
    virtual void DBEdit1KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit2KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit3KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void b_linhaClick();
    virtual void SpeedButton1Click();
    virtual void b_tiporetencaoClick();

private:
    bool editando() const;
    talvo::Variant pesquisa(const QString& sql, const QString& campoCodigo);
};
