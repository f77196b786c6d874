#pragma once

#include "framework/C_DetailGrid2.h"

namespace talvo::vcl {
class TDBEdit;
class TDBRadioGroup;
} // namespace talvo::vcl

// One older variable commission rule of a type: its product line, kind of rule, description, band,
// premium and commission kind, written into the current row of the detail window's variable rules.
class TF_Tipo_Comissao_Detalhe_Variavel : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_Tipo_Comissao_Detalhe_Variavel(QWidget* owner = nullptr);

    talvo::vcl::TDBEdit* DBEdit5;
    talvo::vcl::TSpeedButton* b_linha;
    talvo::vcl::TDBRadioGroup* DBRadioGroup1;
    talvo::vcl::TDBEdit* DBEdit1;
    talvo::vcl::TDBEdit* DBEdit2;
    talvo::vcl::TDBEdit* DBEdit3;
    talvo::vcl::TDBRadioGroup* DBRadioGroup2;
    talvo::vcl::TDBEdit* DBEdit4;
    talvo::vcl::TDBRadioGroup* DBRadioGroup3;
    talvo::vcl::TDBEdit* DBEdit7;
    talvo::vcl::TDBEdit* DBEdit6;
    talvo::vcl::TSpeedButton* b_especie_comissao;

public Q_SLOTS:
    void FormShow() override;
    virtual void DBEdit5Exit();
    virtual void DBEdit6Exit();
    virtual void DBEdit5KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void DBEdit6KeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual void b_linhaClick();
    virtual void b_especie_comissaoClick();
    virtual void DBRadioGroup1Click();
    virtual void DBRadioGroup2Click();
    virtual void DBRadioGroup3Click();

private:
    bool editando() const;
};
