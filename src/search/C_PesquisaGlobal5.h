#pragma once

#include "search/C_PesquisaGlobal.h"

namespace talvo::db {
class TDataSet;
}
namespace talvo::vcl {
class TComboBox;
}

// Extended look-up dialog: the condition of TF_PesquisaGlobal2 with its own operator order, an optional
// initial ordering, hidden ROWID columns, and a search that finds exactly one row accepts it at once.
class TF_PesquisaGlobal5 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    talvo::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style, const QString& OrderField);

    talvo::db::TQuery* Query;
    int ResultField = 1;
    bool WordSearch = false;
    int Tag = 0; // 1 while the search panel is in use

    talvo::db::TDataSource* DataSource1;
    talvo::vcl::TSpeedButton* B_OK;
    talvo::vcl::TSpeedButton* B_Cancela;
    talvo::vcl::TSpeedButton* B_Localizar;
    talvo::vcl::TPanel* Panel_Pesquisa;
    talvo::vcl::TComboBox* ComboBox1;
    talvo::vcl::TComboBox* ComboBox2;
    talvo::vcl::TEdit* Word_Search;
    talvo::vcl::TRadioButton* RadioButton1;
    talvo::vcl::TRadioButton* RadioButton2;
    talvo::vcl::TRadioButton* RadioButton3;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Localizar1;
    talvo::vcl::TMenuItem* OK1;
    talvo::vcl::TMenuItem* Cancela1;
    talvo::vcl::TPopupMenu* PopupMenu2;
    talvo::vcl::TMenuItem* Localizar2;

    SearchCondition::CaseMode caseMode() const;

public Q_SLOTS:
    virtual void FormShow();
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizarClick();
    virtual void Word_SearchChange();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(talvo::vcl::TColumn* column);
    virtual void QueryAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Localizar1Click();
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Localizar2Click();
};

// After a search: exactly one row found accepts it (true); with two or more the first row is current.
bool AceitaLinhaUnica(talvo::db::TQuery* query);
