#pragma once

#include "search/FilterBuilder.h"

#include "core/Variant.h"
#include "vcl/TForm.h"

#include <QList>
#include <QString>

namespace talvo::db {
class TQuery;
}
namespace talvo::vcl {
class TCheckBox;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTabSheet;
class TToolBar;
} // namespace talvo::vcl

// Filter and sort builder of the list windows: the user composes a criterion and an ordering over the
// fields of the caller's main query; Filtro returns the caller's base statement wrapped as the derived
// table X with them, after proving on the database that it runs.
class TF_FiltroGlobal : public talvo::vcl::TForm {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal(QWidget* owner = nullptr);

    // Shows the dialog (or, hidden, runs its OK step at once) and returns the statement to use: the
    // built one after OK, the main query's current statement after any other close.
    QString Filtro(talvo::db::TQuery* MainTable, bool Oculto);
    // One comparison / pattern comparison for the selected field, asking the user for the value.
    QString Expressao(const QString& titulo, const QString& operador);
    QString ExpressaoLike(int opcao);

    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;
    talvo::db::TQuery* MTable = nullptr;
    QString StrWhere;
    QString ResultCommand;
    int ParametersCount = 0;
    // One row per parameter of MTable: value, name, data type (as a number).
    QList<QList<talvo::Variant>> ParametersValues;

    talvo::vcl::TPanel* Panel_ToolBar;
    talvo::vcl::TToolBar* ToolBar1;
    talvo::vcl::TSpeedButton* B_OK;
    talvo::vcl::TSpeedButton* B_Cancela;
    talvo::vcl::TPageControl* PageControl1;
    talvo::vcl::TTabSheet* TabSheet1;
    talvo::vcl::TTabSheet* TabSheet2;
    talvo::vcl::TListBox* ListFieldWhere;
    talvo::vcl::TMemo* MemoWhere;
    talvo::vcl::TListBox* ListFieldOrder;
    talvo::vcl::TListBox* ListFieldOrderSelect;
    talvo::vcl::TCheckBox* ckDesc;
    talvo::vcl::TSpeedButton* B_adiciona;
    talvo::vcl::TSpeedButton* B_Remove;
    talvo::vcl::TSpeedButton* SpeedButtons[17] = {}; // SpeedButton1 .. SpeedButton16, index 0 unused
    talvo::db::TQuery* Query1;

    // The field kind by exact field class: only plain text and plain date-time fields count.
    static FilterBuilder::FieldKind fieldKind(const QObject* field);

public Q_SLOTS:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_adicionaClick();
    virtual void B_RemoveClick();
    virtual void ListFieldOrderDblClick();
    virtual void ListFieldOrderSelectDblClick();
    virtual void SpeedButton1Click();
    virtual void SpeedButton2Click();
    virtual void SpeedButton3Click();
    virtual void SpeedButton4Click();
    virtual void SpeedButton5Click();
    virtual void SpeedButton6Click();
    virtual void SpeedButton7Click();
    virtual void SpeedButton8Click();
    virtual void SpeedButton9Click();
    virtual void SpeedButton10Click();
    virtual void SpeedButton11Click();
    virtual void SpeedButton12Click();
    virtual void SpeedButton13Click();
    virtual void SpeedButton14Click();
    virtual void SpeedButton15Click();
    virtual void SpeedButton16Click();

private:
    void buildControls();
    void append(const QString& piece);
    QString selectedField() const;
    // Formats a typed value for the selected field; an invalid date is reported and aborts the action.
    QString formatted(const QString& typed) const;
    QString prompt(const QString& caption) const;
};
