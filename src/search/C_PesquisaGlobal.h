#pragma once

#include "search/SearchCondition.h"

#include "core/Variant.h"
#include "vcl/TForm.h"

#include <QList>

namespace talvo::db {
class TDataSource;
class TQuery;
} // namespace talvo::db
namespace talvo::vcl {
class TColumn;
class TDBGrid;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
} // namespace talvo::vcl

// Search-panel style of the search dialogs.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// Orders the query behind a grid by a clicked column title, toggling ascending and descending; a
// statement that no longer opens is put back after the message "Erro no filtro!".
void OrdenaGridPorTitulo(talvo::vcl::TDBGrid* grid, talvo::vcl::TColumn* column);

// Look-up dialog over a statement written by the caller, which may compare a column with LIKE against the
// parameter WordSearch; the dialog feeds that parameter from the typed text.
class TF_PesquisaGlobal : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    // Shows the dialog; the value of column ResultField of the chosen row after OK, Null otherwise.
    talvo::Variant Open();
    // Column `index` (1-based) of the last accepted row.
    talvo::Variant GetResults(int index) const;

    talvo::db::TQuery* Query;
    int ResultField = 1;
    bool WordSearch = false;
    QList<talvo::Variant> Results;

    talvo::db::TDataSource* DataSource1;
    talvo::vcl::TSpeedButton* B_OK;
    talvo::vcl::TSpeedButton* B_Cancela;
    talvo::vcl::TSpeedButton* B_Tabela;
    talvo::vcl::TPanel* Panel_Pesquisa;
    talvo::vcl::TLabel* Label1;
    talvo::vcl::TRadioButton* RadioButton1;
    talvo::vcl::TRadioButton* RadioButton2;
    talvo::vcl::TRadioButton* RadioButton3;
    talvo::vcl::TEdit* Word_Search;
    talvo::vcl::TSpeedButton* B_Pesquisar;
    talvo::vcl::TDBGrid* DBGrid1;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Pesquisar1;
    talvo::vcl::TMenuItem* OK1;
    talvo::vcl::TMenuItem* Cancela1;
    talvo::vcl::TPopupMenu* PopupMenu2;
    talvo::vcl::TMenuItem* Localizar1;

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

private:
    void setWordSearch();
    void foldWordSearch();
};
