#include "C_PesquisaGlobal5Report.h"

#include "search/C_PesquisaGlobal5.h"
#include "search/Layout.h"
#include "search/SearchQuery.h"

#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "vcl/Dialogs.h"
#include "vcl/TCheckBox.h"
#include "vcl/TComboBox.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TEdit.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TRadioButton.h"

using namespace talvo;
using namespace talvo::vcl;
using layout::named;

namespace {
const QString kSel = QStringLiteral("SEL");
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : TForm(owner) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setCaption(QStringLiteral("Pesquisa "));
    setPosition(TPosition::poScreenCenter);
    setClientWidth(705);
    setClientHeight(470);

    TToolBar* bar = layout::toolBar(this, 705);
    B_OK = layout::button(bar, "B_OK", "&OK", {0, 0, 70, 26});
    B_Cancela = layout::button(bar, "B_Cancela", "&Cancela", {70, 0, 70, 26});
    B_Localizar = layout::button(bar, "B_Localizar", "&Localizar", {140, 0, 70, 26}, "Localiza um registro");
    B_Localizar->setEnabled(false);

    Panel_Pesquisa = named<TPanel>(this, "Panel_Pesquisa", {0, 37, 705, 60});
    ComboBox1 = named<TComboBox>(Panel_Pesquisa, "ComboBox1", {8, 6, 180, 24});
    ComboBox1->setStyle(TComboBoxStyle::csDropDownList);
    ComboBox2 = named<TComboBox>(Panel_Pesquisa, "ComboBox2", {192, 6, 110, 24});
    ComboBox2->setStyle(TComboBoxStyle::csDropDownList);
    ComboBox2->setItems(SearchCondition::Operators5);
    Word_Search = named<TEdit>(Panel_Pesquisa, "Word_Search", {306, 6, 250, 24});
    RadioButton1 = named<TRadioButton>(Panel_Pesquisa, "RadioButton1", {8, 34, 100, 20});
    RadioButton1->setCaption(QStringLiteral("&Maiúsculas"));
    RadioButton1->setChecked(true);
    RadioButton2 = named<TRadioButton>(Panel_Pesquisa, "RadioButton2", {112, 34, 100, 20});
    RadioButton2->setCaption(QStringLiteral("Mi&núsculas"));
    RadioButton3 = named<TRadioButton>(Panel_Pesquisa, "RadioButton3", {216, 34, 100, 20});
    RadioButton3->setCaption(QStringLiteral("&Idêntico"));
    pnlAtivo = named<TPanel>(Panel_Pesquisa, "pnlAtivo", {560, 4, 140, 52});
    chkAtivos = named<TCheckBox>(pnlAtivo, "chkAtivos", {6, 4, 120, 20});
    chkAtivos->setCaption(QStringLiteral("Ativos"));
    chkAtivos->setChecked(true);
    chkInativos = named<TCheckBox>(pnlAtivo, "chkInativos", {6, 26, 120, 20});
    chkInativos->setCaption(QStringLiteral("Inativos"));

    Query = new db::TQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    // Marks stay in the local cache: the update object holds no statements.
    UpdateSQL1 = new db::TUpdateSQL(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UpdateSQL1);
    DataSource1 = new db::TDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    grdPesquisa = named<TDBGrid>(this, "grdPesquisa", {0, 97, 705, 333});
    grdPesquisa->setDataSource(DataSource1);
    grdPesquisa->setReadOnly(true);
    grdPesquisa->setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgRowSelect |
                            dgAlwaysShowSelection);

    pnlMultiplasSelecao = named<TPanel>(this, "pnlMultiplasSelecao", {0, 430, 705, 40});
    btnSelecionarTodos = layout::button(pnlMultiplasSelecao, "btnSelecionarTodos", QString(), {8, 6, 30, 28},
                                        QStringLiteral("Selecionar Todos"));
    btnDesmarcarTodos = layout::button(pnlMultiplasSelecao, "btnDesmarcarTodos", QString(), {42, 6, 30, 28},
                                       QStringLiteral("Desmarcar Todos"));
    btnInverterSelecao = layout::button(pnlMultiplasSelecao, "btnInverterSelecao", QString(), {76, 6, 30, 28},
                                        QStringLiteral("Inverter Seleção"));

    PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Localizar1 = PopupMenu1->AddItem("Localizar1", "&Localizar", QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->AddItem("OK1", "OK", QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->AddItem("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new TPopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar2 = PopupMenu2->AddItem("Localizar2", "Localizar", QKeySequence(Qt::Key_Return));
    setControlPopupMenu(Word_Search, PopupMenu2);

    // Column 0 shows the mark, then nine data columns, then the hidden active column.
    grdColunSelecionado = grdPesquisa->Columns()->Add();
    grdColunSelecionado->setObjectName(QStringLiteral("grdColunSelecionado"));
    for (int i = 1; i <= DataColumns; ++i)
        grdPesquisa->Columns()->Add()->setObjectName(QStringLiteral("grdColuna%1").arg(i));
    grdAtivo = grdPesquisa->Columns()->Add();
    grdAtivo->setObjectName(QStringLiteral("grdAtivo"));
    grdAtivo->setVisible(false);
}

SearchCondition::CaseMode TF_PesquisaGlobal5Report::caseMode() const {
    if (RadioButton2->isChecked()) return SearchCondition::CaseMode::Minusculas;
    if (RadioButton3->isChecked()) return SearchCondition::CaseMode::Identico;
    return SearchCondition::CaseMode::Maiusculas;
}

bool TF_PesquisaGlobal5Report::linhaInativa() const {
    if (!pnlAtivo->isVisible() && !pnlAtivo->isVisibleTo(Panel_Pesquisa)) return false;
    const db::TField* field = Query->FindField(parametrosPesquisa.nomeCampoAtivo);
    return field && field->AsString() != QLatin1String("1");
}

void TF_PesquisaGlobal5Report::preparaBase() {
    Query->Close();
    SearchQuery::setLines(Query, SearchCondition::wrappedReport(parametrosPesquisa.Sql));
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        grdColunSelecionado->setVisible(multi);
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        grdAtivo->setFieldName(p.nomeCampoAtivo);

        preparaBase();
        Query->Open();

        B_Localizar->setVisible(true);
        Panel_Pesquisa->setVisible(true);
        Localizar1->setEnabled(true);
        QStringList entries;
        for (int i = 0; i < Query->FieldCount(); ++i) {
            const QString name = Query->Fields(i)->FieldName();
            entries << name;
            const int column = multi ? i : i + 1;
            if (column <= DataColumns) grdPesquisa->Columns()->Items(column)->setFieldName(name);
        }
        entries.removeIf([&](const QString& e) {
            return !p.nomeCampoAtivo.isEmpty() && e.toUpper() == p.nomeCampoAtivo.toUpper();
        });
        for (int i = 0; i <= DataColumns; ++i)
            grdPesquisa->Columns()->Items(i)->setVisible(i >= 1 && i < entries.size() + (multi ? 0 : 1));
        grdColunSelecionado->setVisible(multi);
        grdColunSelecionado->Title()->setCaption(QString());
        if (multi) entries.removeIf([](const QString& e) { return e.toUpper() == kSel; });
        ComboBox1->setItems(entries);
        ComboBox1->setItemIndex(int(p.DefaultField.asInteger()) - 1);
        ComboBox2->setItemIndex(int(p.DefaultOperator.asInteger()) - 1);
        Tag = 1;

        if (ShowModal() == mrOk) {
            result = coleta();
        }
    } catch (...) {
        // The multi-select search reports nothing of its own; the caller sees no list.
    }
    parametrosPesquisa = TParametrosPesquisa{};
    Query->Close();
    return result;
}

QStringList TF_PesquisaGlobal5Report::coleta() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    const int index = int(parametrosPesquisa.ResultField.asInteger()) - (multi ? 0 : 1);
    QStringList values;
    if (multi) {
        Query->First();
        if (Query->RecordCount() == 1) {
            values << Query->Fields(index)->AsString();
        } else {
            for (Query->First(); !Query->Eof(); Query->Next())
                if (Query->FieldByName(kSel)->AsFloat() == 1) values << Query->Fields(index)->AsString();
        }
    } else {
        values << Query->Fields(index)->AsString();
    }
    return values;
}

void TF_PesquisaGlobal5Report::FormShow() {
    Word_Search->SetFocus();
    Word_Search->SelectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizarClick();
}

void TF_PesquisaGlobal5Report::B_OKClick() {
    setModalResult(mrOk);
}

void TF_PesquisaGlobal5Report::B_CancelaClick() {
    setModalResult(mrCancel);
}

void TF_PesquisaGlobal5Report::B_LocalizarClick() {
    const bool ativoVisivel = !parametrosPesquisa.nomeCampoAtivo.isEmpty();
    if (ativoVisivel && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                   TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
        return;
    }
    preparaBase();
    const QString line = SearchCondition::activeLine(parametrosPesquisa.nomeCampoAtivo, chkAtivos->Checked(),
                                                     chkInativos->Checked());
    SearchQuery::search(Query, ComboBox1->Text(), ComboBox2->Text(), Word_Search->Text(), caseMode(),
                        ativoVisivel ? &line : nullptr);
    if (AceitaLinhaUnica(Query)) B_OKClick();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localizar->setEnabled(!Word_Search->Text().isEmpty());
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    if (isVisible()) B_LocalizarClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick() {
    if (isVisible()) B_LocalizarClick();
}

void TF_PesquisaGlobal5Report::marca(Marca marca) {
    if (Query->IsEmpty()) return;
    const db::TBookmark atual = Query->GetBookmark();
    for (Query->First(); !Query->Eof(); Query->Next()) {
        db::TField* sel = Query->FieldByName(kSel);
        const double valor = marca == Marca::Todos    ? 1
                             : marca == Marca::Nenhum ? 0
                                                      : (sel->AsFloat() != 0 ? 0 : 1);
        Query->Edit();
        sel->setAsFloat(valor);
        Query->Post();
    }
    Query->GotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick() {
    marca(Marca::Todos);
}

void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick() {
    marca(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report::btnInverterSelecaoClick() {
    marca(Marca::Inverte);
}

void TF_PesquisaGlobal5Report::grdPesquisaDblClick() {
    if (Query->IsEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        Query->FieldByName(kSel)->setAsFloat(1);
        Query->Post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Localizar1Click() {
    B_LocalizarClick();
    if (isVisible()) grdPesquisa->setFocus();
}

void TF_PesquisaGlobal5Report::OK1Click() {
    B_OKClick();
}

void TF_PesquisaGlobal5Report::Cancela1Click() {
    B_CancelaClick();
}

void TF_PesquisaGlobal5Report::Localizar2Click() {
    B_LocalizarClick();
}
