/*
 * Lets the user build a selection condition and an ordering for a query, and gives back the
 * statement that results. Filtro copies the query's parameters and field names, then runs
 * B_OKClick directly or shows the form. The speed buttons append pieces to MemoWhere, and the
 * order lists hold the sort fields. B_OKClick checks the condition, opens a test statement on
 * Query1 and only then accepts, so MTable itself is neither reopened nor changed here. Failures
 * leave by Abort, which skips the rest of the handler.
 */
#include "C_FiltroGlobal.h"
#include "FilterCriterion.h"

#include "ui_C_FiltroGlobal.h"

#include "core/Exception.h"
#include "db/EDatabaseError.h"
#include "db/TDataSource.h"
#include "db/TDateTimeField.h"
#include "db/TQuery.h"
#include "db/TStringField.h"
#include "vcl/Dialogs.h"
#include "vcl/TCheckBox.h"
#include "vcl/TGroupBox.h"
#include "vcl/TLabel.h"
#include "vcl/TListBox.h"
#include "vcl/TMemo.h"
#include "vcl/TPageControl.h"
#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TTabSheet.h"
#include "vcl/TToolBar.h"

using namespace talvo;
using namespace talvo::vcl;

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    buildControls();
}

void TF_FiltroGlobal::buildControls() {
    Ui::TF_FiltroGlobal ui;
    ui.setupUi(this);
    setBorderStyle(TBorderStyle::bsDialog);
    setBorderIcons(true, false, false);
    setPosition(TPosition::poScreenCenter);
    Panel_ToolBar = ui.Panel_ToolBar;
    ToolBar1 = ui.ToolBar1;
    B_OK = ui.B_OK;
    B_Cancela = ui.B_Cancela;
    PageControl1 = ui.PageControl1;
    TabSheet1 = ui.TabSheet1;
    TabSheet2 = ui.TabSheet2;
    ListFieldWhere = ui.ListFieldWhere;
    MemoWhere = ui.MemoWhere;
    ListFieldOrder = ui.ListFieldOrder;
    ListFieldOrderSelect = ui.ListFieldOrderSelect;
    ckDesc = ui.ckDesc;
    B_adiciona = ui.B_adiciona;
    B_Remove = ui.B_Remove;
    // Index matches the button's number, so element 0 is not filled here. The lookup goes by
    // object name and needs setupUi to have run; a renamed button would give null.
    for (int i = 1; i <= 16; ++i)
        SpeedButtons[i] = findChild<TSpeedButton*>(QStringLiteral("SpeedButton%1").arg(i));

    Query1 = new db::TQuery(this);
    Query1->setObjectName("Query1");
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
}

// Compares the exact class, so a field of a class derived from TStringField or TDateTimeField
// counts as Other, as does a null field.
FilterBuilder::FieldKind TF_FiltroGlobal::fieldKind(const QObject* field) {
    if (!field) return FilterBuilder::FieldKind::Other;
    if (field->metaObject() == &db::TStringField::staticMetaObject) return FilterBuilder::FieldKind::Text;
    if (field->metaObject() == &db::TDateTimeField::staticMetaObject)
        return FilterBuilder::FieldKind::DateTime;
    return FilterBuilder::FieldKind::Other;
}

// With Oculto true nothing is shown: the current criterion and ordering are tested at once, and a
// refused or failing one reaches the caller as an exception. Otherwise any result but mrOk returns
// the query's present SQL text.
QString TF_FiltroGlobal::Filtro(db::TQuery* MainTable, bool Oculto) {
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const db::TParam& p = MTable->Params().Items(i);
        // The row order is value, name, type; B_OKClick reads the entries back by these positions.
        ParametersValues.append({p.Value(), Variant(p.Name()), Variant(int(p.DataType()))});
    }

    QStringList fields;
    for (int i = 0; i < MTable->FieldCount(); ++i)
        fields << MTable->Fields(i)->FieldName();
    ListFieldWhere->setItems(fields);
    // The chosen orderings are not cleared here, so those left from an earlier call on the same
    // form still apply.
    ListFieldOrder->setItems(FilterBuilder::availableOrderFields(fields, ListFieldOrderSelect->Items()));
    // Kept so that SpeedButton2 can bring back the text the form opened with.
    StrWhere = MemoWhere->Text();

    if (Oculto) {
        B_OKClick();
        return ResultCommand;
    }
    if (ShowModal() == mrOk) return ResultCommand;
    return MTable->SQL().text();
}

void TF_FiltroGlobal::B_OKClick() {
    // The criterion is joined to the statement as it stands: only a condition over the list's own fields.
    const QString refused = FilterCriterion::refusal(MemoWhere->Text(), ListFieldWhere->Items());
    // An empty refusal means the criterion is accepted. Otherwise Abort leaves before any
    // statement is built, and the modal result stays unset.
    if (!refused.isEmpty()) {
        MessageDlg(refused, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Abort();
    }
    const QString condition = FilterBuilder::combinedCondition(MemoWhere->Text(), CONDICAO_EXTRA);
    const QString ordering = FilterBuilder::orderingText(ListFieldOrderSelect->Items());
    const QString test = FilterBuilder::testStatement(SQL_MAINTABLE, condition, ordering);
    // Set before the test has run, but a failed test leaves by exception, so Filtro does not
    // return this text until a run succeeds. Both statements share one condition and ordering.
    ResultCommand = FilterBuilder::resultStatement(SQL_MAINTABLE, condition, ordering);

    try {
        Query1->Close();
        Query1->SQL().clear();
        Query1->SQL().add(test);
        // Parameters are matched by name, and those the test statement does not have are skipped.
        for (const auto& row : ParametersValues) {
            if (db::TParam* p = Query1->Params().FindParam(row.at(1).asString())) {
                p->setValue(row.at(0));
                p->setDataType(db::TFieldType(row.at(2).asInteger()));
            }
        }
        // Opening makes the database parse and run the statement; the rows are not needed, so it
        // is closed again at once.
        Query1->Open();
        Query1->Close();
    } catch (const EAbort&) {
        // Must come before the general handler, so that a silent abort is not reported as a filter
        // error.
        throw;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r") +
                       e.message(),
                   TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Abort();
    }
    setModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick() {
    setModalResult(mrCancel);
}

// Moves the selected field to the chosen orderings: with ckDesc checked, "X" becomes "X desc". The
// name is read before Delete removes its item.
void TF_FiltroGlobal::B_adicionaClick() {
    const int index = ListFieldOrder->ItemIndex();
    if (index < 0) return;
    const QString name = ListFieldOrder->item(index)->text();
    ListFieldOrderSelect->Add(ckDesc->Checked() ? name + QStringLiteral(" desc") : name);
    ListFieldOrder->Delete(index);
}

void TF_FiltroGlobal::B_RemoveClick() {
    const int index = ListFieldOrderSelect->ItemIndex();
    if (index < 0) return;
    // The entry may carry the " desc" suffix, so entryName supplies the plain field name for the
    // list.
    ListFieldOrder->Add(FilterBuilder::entryName(ListFieldOrderSelect->item(index)->text()));
    ListFieldOrderSelect->Delete(index);
}

void TF_FiltroGlobal::ListFieldOrderDblClick() {
    B_adicionaClick();
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick() {
    B_RemoveClick();
}

// Adds at the end of the text, not at the cursor, and puts in no separator; that is why the
// operator and bracket buttons bring their own spaces.
void TF_FiltroGlobal::append(const QString& piece) {
    MemoWhere->setText(MemoWhere->Text() + piece);
}

QString TF_FiltroGlobal::selectedField() const {
    const int index = ListFieldWhere->ItemIndex();
    return index < 0 ? QString() : ListFieldWhere->item(index)->text();
}

// Cancel and an empty answer both come back as an empty string.
QString TF_FiltroGlobal::prompt(const QString& caption) const {
    QString value;
    if (!InputQuery(caption, QString(), value)) return QString();
    return value;
}

// The selected field decides how the typed text is formatted. A failed conversion shows its
// message and aborts, so the calling button appends nothing.
QString TF_FiltroGlobal::formatted(const QString& typed) const {
    const QObject* field = MTable ? MTable->FindField(selectedField()) : nullptr;
    try {
        return FilterBuilder::formatValue(typed, fieldKind(field), FormatSettings::defaults());
    } catch (const EConvertError& e) {
        MessageDlg(e.message(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Abort();
    }
}

// Returns an empty string without a selected field or a typed value, which leaves the memo's text
// as it was.
QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador) {
    const QString typed = prompt(titulo);
    if (ListFieldWhere->ItemIndex() < 0) {
        MessageDlg(QStringLiteral("Selecione um campo disponível!"), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
        return QString();
    }
    if (typed.isEmpty()) return QString();
    return FilterBuilder::comparison(selectedField(), operador, formatted(typed));
}

QString TF_FiltroGlobal::ExpressaoLike(int opcao) {
    if (ListFieldWhere->ItemIndex() < 0) throw Exception(QStringLiteral("Nenhum campo foi selecionado !"));
    static const QString captions[] = {QStringLiteral("Iniciado por"), QStringLiteral("Contendo"),
                                       QStringLiteral("Finalizado por")};
    // The bound protects only the caption lookup: 2 picks captions[1], "Contendo", and 7 would
    // pick captions[2]. The pattern call gets opcao unbounded.
    const QString typed = prompt(captions[qBound(1, opcao, 3) - 1]);
    return FilterBuilder::pattern(selectedField(), opcao, typed);
}

void TF_FiltroGlobal::SpeedButton1Click() {
    MemoWhere->setText(QString());
}

void TF_FiltroGlobal::SpeedButton2Click() {
    MemoWhere->setText(StrWhere);
}

void TF_FiltroGlobal::SpeedButton3Click() {
    append(Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")));
}

void TF_FiltroGlobal::SpeedButton4Click() {
    append(QStringLiteral(" ( "));
}

void TF_FiltroGlobal::SpeedButton5Click() {
    append(QStringLiteral(" ) "));
}

void TF_FiltroGlobal::SpeedButton6Click() {
    append(Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")));
}

void TF_FiltroGlobal::SpeedButton7Click() {
    append(ExpressaoLike(1));
}

void TF_FiltroGlobal::SpeedButton8Click() {
    append(QStringLiteral(" OR "));
}

void TF_FiltroGlobal::SpeedButton9Click() {
    append(QStringLiteral(" AND "));
}

void TF_FiltroGlobal::SpeedButton10Click() {
    append(ExpressaoLike(3));
}

void TF_FiltroGlobal::SpeedButton11Click() {
    append(ExpressaoLike(2));
}

void TF_FiltroGlobal::SpeedButton12Click() {
    if (ListFieldWhere->ItemIndex() < 0) {
        MessageDlg(QStringLiteral("Selecione um campo disponível!"), TMsgDlgType::mtError,
                   {TMsgDlgBtn::mbOK});
        return;
    }
    // Both bounds are formatted before anything is appended, so a bad second value leaves no
    // half-written range in the memo.
    const QString from = formatted(prompt(QStringLiteral("Valor Inicial")));
    const QString to = formatted(prompt(QStringLiteral("Valor Final")));
    append(FilterBuilder::range(selectedField(), from, to));
}

void TF_FiltroGlobal::SpeedButton13Click() {
    append(Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")));
}

void TF_FiltroGlobal::SpeedButton14Click() {
    append(Expressao(QStringLiteral("Menor que"), QStringLiteral("<")));
}

void TF_FiltroGlobal::SpeedButton15Click() {
    append(Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")));
}

void TF_FiltroGlobal::SpeedButton16Click() {
    append(Expressao(QStringLiteral("Maior que"), QStringLiteral(">")));
}
