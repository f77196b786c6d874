#pragma once

#include "vcl/TForm.h"

#include <QString>
#include <QStringList>

namespace talvo::db {
class TQuery;
}
namespace talvo::vcl {
class TBevel;
class TColumn;
class TDBGrid;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
} // namespace talvo::vcl

// The user's insert, update and delete permissions as the host's package reports them (1 forbids).
struct TPermissoes {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // Reads them on a query owned by `owner`, released afterwards; a failure propagates.
    static TPermissoes Le(QObject* owner);
};

// Base of the browse windows: lists the rows of the main query and offers new, change, delete, filter,
// print and exit. The record actions belong to the descendant; the base reads the permissions, filters
// and orders the query through the filter dialog and by title clicks, and refreshes single rows.
class TF_EntryGrid2 : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* owner = nullptr);
    ~TF_EntryGrid2() override;

    void SetMaintableFiltro(talvo::db::TQuery* query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Applies a condition through the filter dialog without showing it.
    void AplicaFiltro(const QString& condicao);
    // Reloads the current row of the main query from the database without reopening it.
    void AtualizaValueFields(const QString& chaveUnica);
    // Title click of a grid column: orders the column's query by the column's field.
    void OnCliqueTitulo(talvo::vcl::TColumn* column);
    // The same for a query and a field name.
    static void OrdenaPorTitulo(talvo::db::TQuery* query, const QString& fieldName);

    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    talvo::db::TQuery* MainTableFiltro = nullptr;
    QObject* Report = nullptr;
    talvo::vcl::TDBGrid* Grid = nullptr;
    QObject* cxGridTV = nullptr;
    QObject* cxGridBandTV = nullptr;
    talvo::db::TQuery* MainTable = nullptr;
    QStringList ReportFields;
    QString Log_Talvo;

    talvo::vcl::TPanel* Panel_ToolBar;
    talvo::vcl::TBevel* Bevel_Panel;
    talvo::vcl::TPanel* Panel_TopToolBar;
    talvo::vcl::TToolBar* ToolBar1;
    talvo::vcl::TSpeedButton* B_Novo;
    talvo::vcl::TSpeedButton* B_Altera;
    talvo::vcl::TSpeedButton* B_Exclui;
    talvo::vcl::TSpeedButton* B_Filtro;
    talvo::vcl::TSpeedButton* B_Print;
    talvo::vcl::TSpeedButton* B_Sair;
    talvo::vcl::TPopupMenu* PopupMenu1;
    talvo::vcl::TMenuItem* Novo1;
    talvo::vcl::TMenuItem* Altera1;
    talvo::vcl::TMenuItem* Exclui1;
    talvo::vcl::TMenuItem* Filtro1;
    talvo::vcl::TMenuItem* Imprime1;
    talvo::vcl::TMenuItem* Sair1;
    talvo::vcl::TMenuItem* Permissoes1;

public Q_SLOTS:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();
    virtual void FormKeyPress(QChar& key);
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

private:
    void buildControls();
    void filtra(const QString& condicao, bool oculto);
};
