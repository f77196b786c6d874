#pragma once

#include "search/C_PesquisaGlobal.h"
#include "search/WordSearchForm.h"

namespace talvo::db {
class TDataSet;
}
namespace talvo::vcl {
class TComboBox;
}

// Extended look-up dialog: the condition of TF_PesquisaGlobal2 with its own operator order, an optional
// initial ordering, hidden ROWID columns, and a search that finds exactly one row accepts it at once.
class TF_PesquisaGlobal5 : public TWordSearchForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    talvo::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style, const QString& OrderField);

    int ResultField = 1;
    bool WordSearch = false;
    int Tag = 0; // 1 while the search panel is in use

    talvo::vcl::TSpeedButton* B_Localizar;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::vcl::TMenuItem* Localizar1;
    talvo::vcl::TMenuItem* Localizar2;

public Q_SLOTS:
    virtual void FormShow();
    virtual void B_LocalizarClick();
    virtual void Word_SearchChange();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(talvo::vcl::TColumn* column);
    virtual void QueryAfterOpen(talvo::db::TDataSet* dataSet);
    virtual void Localizar1Click();
    virtual void Localizar2Click();
};

// After a search: exactly one row found accepts it (true); with two or more the first row is current.
bool AceitaLinhaUnica(talvo::db::TQuery* query);
