#pragma once

#include "search/C_PesquisaGlobal.h"
#include "search/WordSearchForm.h"

namespace talvo::vcl {
class TComboBox;
}

// Look-up dialog that wraps the caller's statement and writes the row condition itself: a column, one of
// nine operators and a case mode, the typed value always bound as a parameter.
class TF_PesquisaGlobal2 : public TWordSearchForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    talvo::Variant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                        pgStyle Style);

    int ResultField = 1;
    bool WordSearch = false;

    talvo::vcl::TSpeedButton* B_Tabela;
    talvo::vcl::TSpeedButton* B_Pesquisar;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::vcl::TMenuItem* Pesquisar1;
    talvo::vcl::TMenuItem* Localizar1;

public Q_SLOTS:
    virtual void FormShow();
    virtual void B_PesquisarClick();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(talvo::vcl::TColumn* column);
    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
};
