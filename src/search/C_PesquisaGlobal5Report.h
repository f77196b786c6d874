#pragma once

#include "search/C_PesquisaGlobal.h"
#include "search/WordSearchForm.h"

#include <QStringList>

#include <optional>

namespace talvo::db {
class TUpdateSQL;
}
namespace talvo::vcl {
class TCheckBox;
class TComboBox;
class TcxGrid;
class TcxGridDBColumn;
class TcxGridDBTableView;
} // namespace talvo::vcl

class QPainter;
class QStyleOptionViewItem;

// What a caller asks of the multi-select search; reset to these defaults after every use.
struct TParametrosPesquisa {
    QString Sql;
    talvo::Variant ResultField = 1;
    talvo::Variant DefaultField = 2;
    talvo::Variant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// Search dialog with marking: the search of TF_PesquisaGlobal5 over a grid pack view whose rows can be
// marked in a check box column (first column SEL) and restricted to active or inactive ones, inactive rows
// drawn in red; returns the chosen rows' values.
class TF_PesquisaGlobal5Report : public TWordSearchForm {
    Q_OBJECT
public:
    static constexpr int DataColumns = 9;

    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);

    // The values of the chosen rows (as text) after OK; nothing after any other close or a failure.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;
    int Tag = 0;

    talvo::db::TUpdateSQL* UpdateSQL1;
    talvo::vcl::TSpeedButton* B_Localizar;
    talvo::vcl::TPanel* pnlAtivo;
    talvo::vcl::TCheckBox* chkAtivos;
    talvo::vcl::TCheckBox* chkInativos;
    talvo::vcl::TcxGrid* grdPesquisa;
    talvo::vcl::TcxGridDBTableView* grdPesquisaDBTableView1;
    talvo::vcl::TcxGridDBColumn* grdColunSelecionado;
    QList<talvo::vcl::TcxGridDBColumn*> grdColunas; // the nine data columns
    talvo::vcl::TcxGridDBColumn* grdAtivo;
    talvo::vcl::TPanel* pnlMultiplasSelecao;
    talvo::vcl::TSpeedButton* btnSelecionarTodos;
    talvo::vcl::TSpeedButton* btnDesmarcarTodos;
    talvo::vcl::TSpeedButton* btnInverterSelecao;
    talvo::vcl::TMenuItem* Localizar1;
    talvo::vcl::TMenuItem* Localizar2;

    // Whether a record of the view is drawn as inactive (red): the active panel is in use and the
    // record's active column does not read "1".
    bool linhaInativa(int record) const;

public Q_SLOTS:
    virtual void FormShow();
    virtual void B_LocalizarClick();
    virtual void Word_SearchChange();
    virtual void chkAtivosClick();
    virtual void chkInativosClick();
    virtual void grdPesquisaDBTableView1CellDblClick(talvo::vcl::TcxGridDBColumn* column, int record);
    virtual void grdPesquisaDBTableView1CustomDrawCell(talvo::vcl::TcxGridDBColumn* column, int record,
                                                       QPainter* painter, QStyleOptionViewItem& option,
                                                       bool& done);
    virtual void btnSelecionarTodosClick();
    virtual void btnDesmarcarTodosClick();
    virtual void btnInverterSelecaoClick();
    virtual void Localizar1Click();
    virtual void Localizar2Click();

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void preparaBase();
    void marca(Marca marca);
    QStringList coleta();
};
