#pragma once

#include "search/C_PesquisaGlobal.h"

namespace talvo::vcl {
class TComboBox;
}

// Look-up dialog that wraps the caller's statement and writes the row condition itself: a column, one of
// nine operators and a case mode, the typed value always bound as a parameter.
class TF_PesquisaGlobal2 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    talvo::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style);

    talvo::db::TQuery* Query;
    int ResultField = 1;
    bool WordSearch = false;

    talvo::db::TDataSource* DataSource1;
    talvo::vcl::TSpeedButton* B_OK;
    talvo::vcl::TSpeedButton* B_Cancela;
    talvo::vcl::TSpeedButton* B_Tabela;
    talvo::vcl::TPanel* Panel_Pesquisa;
    talvo::vcl::TComboBox* ComboBox1;
    talvo::vcl::TComboBox* ComboBox2;
    talvo::vcl::TEdit* Word_Search;
    talvo::vcl::TSpeedButton* B_Pesquisar;
    talvo::vcl::TRadioButton* RadioButton1;
    talvo::vcl::TRadioButton* RadioButton2;
    talvo::vcl::TRadioButton* RadioButton3;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Pesquisar1;
    talvo::vcl::TMenuItem* OK1;
    talvo::vcl::TMenuItem* Cancela1;
    talvo::vcl::TPopupMenu* PopupMenu2;
    talvo::vcl::TMenuItem* Localizar1;

    SearchCondition::CaseMode caseMode() const;

public Q_SLOTS:
    virtual void FormShow();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_PesquisarClick();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(talvo::vcl::TColumn* column);
    virtual void Pesquisar1Click();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Localizar1Click();
};
