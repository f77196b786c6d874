#include "C_FiltroGlobal.h"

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

namespace {

template <class T> T* named(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

TSpeedButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                     const QRect& geometry) {
    auto* b = named<TSpeedButton>(parent, name, geometry);
    b->setCaption(caption);
    if (!hint.isEmpty()) b->setHint(hint);
    return b;
}

} // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_FiltroGlobal"));
    buildControls();
}

void TF_FiltroGlobal::buildControls() {
    setCaption(QStringLiteral("Filtro"));
    setBorderStyle(TBorderStyle::bsDialog);
    setBorderIcons(true, false, false);
    setPosition(TPosition::poScreenCenter);
    setClientWidth(477);
    setClientHeight(348);

    Panel_ToolBar = named<TPanel>(this, "Panel_ToolBar", {0, 0, 477, 37});
    Panel_ToolBar->setColor(Qt::white);
    Panel_ToolBar->setBevelOuter(TBevelCut::bvNone);
    ToolBar1 = named<TToolBar>(Panel_ToolBar, "ToolBar1", {0, 5, 477, 30});
    ToolBar1->setColor(Qt::white);
    B_OK = button(ToolBar1, "B_OK", "&OK", QString(), {0, 0, 70, 26});
    B_Cancela = button(ToolBar1, "B_Cancela", "&Cancela", QString(), {70, 0, 70, 26});

    PageControl1 = named<TPageControl>(this, "PageControl1", {0, 37, 477, 311});
    TabSheet1 = new TTabSheet;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new TTabSheet;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->AddPage(TabSheet1, QStringLiteral("Critério de Seleção"));
    PageControl1->AddPage(TabSheet2, QStringLiteral("Classificação"));

    // Criterion page.
    named<TLabel>(TabSheet1, "Label1", {8, 4, 150, 16})->setCaption(QStringLiteral("Campos disponíveis"));
    ListFieldWhere = named<TListBox>(TabSheet1, "ListFieldWhere", {8, 22, 180, 150});
    ListFieldWhere->setSorted(true);
    auto* operators = named<TGroupBox>(TabSheet1, "GroupBox1", {196, 4, 268, 168});
    operators->setCaption(QStringLiteral("Operadores"));
    struct Op {
        int number;
        const char* caption;
        const char* hint;
        QRect geometry;
    };
    const Op ops[] = {
        {3, "=", "Igual", {8, 20, 40, 24}},
        {6, "<>", "Diferente", {52, 20, 40, 24}},
        {14, "<", "Menor", {96, 20, 40, 24}},
        {16, ">", "Maior", {140, 20, 40, 24}},
        {13, "<=", "Menor ou Igual", {184, 20, 40, 24}},
        {15, ">=", "Maior ou Igual", {228, 20, 36, 24}},
        {7, "Iniciado por", "", {8, 50, 84, 24}},
        {11, "Contendo", "", {96, 50, 84, 24}},
        {10, "Finalizado por", "", {184, 50, 80, 24}},
        {12, "Período", "", {8, 80, 84, 24}},
        {9, "E", "", {96, 80, 40, 24}},
        {8, "OU", "", {140, 80, 40, 24}},
        {4, "(", "Abre Parênteses", {184, 80, 40, 24}},
        {5, ")", "Fecha Parênteses", {228, 80, 36, 24}},
    };
    for (const Op& op : ops)
        SpeedButtons[op.number] =
            button(operators, QStringLiteral("SpeedButton%1").arg(op.number), QString::fromUtf8(op.caption),
                   QString::fromUtf8(op.hint), op.geometry);
    named<TLabel>(TabSheet1, "Label3", {8, 178, 80, 16})->setCaption(QStringLiteral("Critério"));
    SpeedButtons[1] = button(TabSheet1, "SpeedButton1", "&Limpar", QString(), {300, 176, 80, 22});
    SpeedButtons[2] = button(TabSheet1, "SpeedButton2", "&Restaurar", QString(), {384, 176, 80, 22});
    MemoWhere = named<TMemo>(TabSheet1, "MemoWhere", {8, 200, 456, 78});

    // Ordering page.
    named<TLabel>(TabSheet2, "Label2", {8, 4, 150, 16})->setCaption(QStringLiteral("Campos disponíveis"));
    ListFieldOrder = named<TListBox>(TabSheet2, "ListFieldOrder", {8, 22, 180, 250});
    ListFieldOrder->setSorted(true);
    named<TLabel>(TabSheet2, "Label4", {284, 4, 150, 16})->setCaption(QStringLiteral("Classificar por"));
    ListFieldOrderSelect = named<TListBox>(TabSheet2, "ListFieldOrderSelect", {284, 22, 180, 250});
    B_adiciona = button(TabSheet2, "B_adiciona", "&Adiciona >>", QString(), {196, 80, 80, 24});
    B_Remove = button(TabSheet2, "B_Remove", "<< &Remove", QString(), {196, 110, 80, 24});
    ckDesc = named<TCheckBox>(TabSheet2, "ckDesc", {196, 250, 86, 20});
    ckDesc->setCaption(QStringLiteral("Decrescente"));

    Query1 = new db::TQuery(this);
    Query1->setObjectName("Query1");
    Query1->setDatabaseName(QStringLiteral("Data_Base"));
}

FilterBuilder::FieldKind TF_FiltroGlobal::fieldKind(const QObject* field) {
    if (!field) return FilterBuilder::FieldKind::Other;
    if (field->metaObject() == &db::TStringField::staticMetaObject) return FilterBuilder::FieldKind::Text;
    if (field->metaObject() == &db::TDateTimeField::staticMetaObject)
        return FilterBuilder::FieldKind::DateTime;
    return FilterBuilder::FieldKind::Other;
}

QString TF_FiltroGlobal::Filtro(db::TQuery* MainTable, bool Oculto) {
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const db::TParam& p = MTable->Params().Items(i);
        ParametersValues.append({p.Value(), Variant(p.Name()), Variant(int(p.DataType()))});
    }

    QStringList fields;
    for (int i = 0; i < MTable->FieldCount(); ++i)
        fields << MTable->Fields(i)->FieldName();
    ListFieldWhere->setItems(fields);
    ListFieldOrder->setItems(FilterBuilder::availableOrderFields(fields, ListFieldOrderSelect->Items()));
    StrWhere = MemoWhere->Text();

    if (Oculto) {
        B_OKClick();
        return ResultCommand;
    }
    if (ShowModal() == mrOk) return ResultCommand;
    return MTable->SQL().text();
}

void TF_FiltroGlobal::B_OKClick() {
    const QString condition = FilterBuilder::combinedCondition(MemoWhere->Text(), CONDICAO_EXTRA);
    const QString ordering = FilterBuilder::orderingText(ListFieldOrderSelect->Items());
    const QString test = FilterBuilder::testStatement(SQL_MAINTABLE, condition, ordering);
    ResultCommand = FilterBuilder::resultStatement(SQL_MAINTABLE, condition, ordering);

    try {
        Query1->Close();
        Query1->SQL().clear();
        Query1->SQL().add(test);
        for (const auto& row : ParametersValues) {
            if (db::TParam* p = Query1->Params().FindParam(row.at(1).asString())) {
                p->setValue(row.at(0));
                p->setDataType(db::TFieldType(row.at(2).asInteger()));
            }
        }
        Query1->Open();
        Query1->Close();
    } catch (const EAbort&) {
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
    ListFieldOrder->Add(FilterBuilder::entryName(ListFieldOrderSelect->item(index)->text()));
    ListFieldOrderSelect->Delete(index);
}

void TF_FiltroGlobal::ListFieldOrderDblClick() {
    B_adicionaClick();
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick() {
    B_RemoveClick();
}

void TF_FiltroGlobal::append(const QString& piece) {
    MemoWhere->setText(MemoWhere->Text() + piece);
}

QString TF_FiltroGlobal::selectedField() const {
    const int index = ListFieldWhere->ItemIndex();
    return index < 0 ? QString() : ListFieldWhere->item(index)->text();
}

QString TF_FiltroGlobal::prompt(const QString& caption) const {
    QString value;
    if (!InputQuery(caption, QString(), value)) return QString();
    return value;
}

QString TF_FiltroGlobal::formatted(const QString& typed) const {
    const QObject* field = MTable ? MTable->FindField(selectedField()) : nullptr;
    try {
        return FilterBuilder::formatValue(typed, fieldKind(field), FormatSettings::defaults());
    } catch (const EConvertError& e) {
        MessageDlg(e.message(), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        Abort();
    }
}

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
