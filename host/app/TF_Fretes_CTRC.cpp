/*
 * Builds the waybill window in code and lists waybills with a parameterised query. The constructor
 * creates queries, data sources, the print component and the controls, then opens the company
 * query and presets the filters; it leaves Q_Fretes closed. AtualizaLista copies the filter
 * controls into the parameters of Q_Fretes and opens it, and the grid reads the rows through
 * DS_Fretes. Selection changes and state changes of DS_Fretes both lead to mostraSelecao, which
 * counts the rows again. The print buttons only hand a name to the callback given at construction.
 */
#include "TF_Fretes_CTRC.h"

#include "TAdrockDateTimeEdit.h"

#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"
#include "vcl/TButton.h"
#include "vcl/TCheckBox.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBLookupComboBox.h"
#include "vcl/TLabel.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"

#include <QDate>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace talvo;

namespace {

// TRUNC drops the time of day on the column side: a waybill issued on 31/01 at 15:30 still falls
// in a period whose DATA_FINAL is 31/01 at 00:00. Both ends of BETWEEN are included, and a start
// after the end gives no rows. Each status parameter has a fixed place in the IN list, so
// AtualizaLista must give all three a value even when a box is not ticked.
const char* const kListaFretes = "SELECT * FROM TALVO.V_FRETES_CTRC\n"
                                 " WHERE CODIGO_EMPRESA = :EMPRESA\n"
                                 "   AND STATUS IN (:Pendentes, :Impressos, :Cancelados)\n"
                                 "   AND TRUNC(DATA_EMISSAO) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
                                 " ORDER BY NUMERO_CTRC, DATA_EMISSAO";

// This window never binds :Propriedade nor opens this query, so whoever uses Q_PropriedadeRural
// has to set the parameter before opening it.
const char* const kPropriedadeRural = "SELECT PROPRIEDADE, ENDERECO, CIDADE, UF, CPF, INSCRICAO\n"
                                      "  FROM TALVO.V_PROPRIEDADE_RURAL\n"
                                      " WHERE ID_PROPRIEDADE_RURAL = :Propriedade";

// Returns the query closed, with its SQL set but no parameter bound. The name is read as Latin-1
// and the SQL as UTF-8, so accented text belongs only in the SQL.
db::TQuery* novaQuery(QObject* owner, const char* name, const QString& database, const char* sql) {
    auto* query = new db::TQuery(owner);
    query->setObjectName(QLatin1String(name));
    query->setDatabaseName(database);
    query->SQL().setText(QString::fromUtf8(sql));
    return query;
}

// Returns the pointer with its own type, so an object can be created, named and assigned to its
// typed member in one expression.
template <class T> T* nomeado(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

// The order of construction matters: the data sources need the queries, montaFiltros needs
// DS_Empresas, and periodoInicial needs both the filter controls and an open Q_Empresas. The print
// callback must not be empty, because the print slots call it without a test and an empty
// std::function throws.
TF_Fretes_CTRC::TF_Fretes_CTRC(QWidget* owner, const QString& database,
                               std::function<void(const QString&)> print)
    : TForm(owner), m_print(std::move(print)) {
    setObjectName(QStringLiteral("F_Fretes_CTRC"));
    setCaption(QStringLiteral("Conhecimento de Transportes Rodoviário de Cargas"));
    resize(1000, 560);

    Q_Fretes = novaQuery(this, "Q_Fretes", database, kListaFretes);
    Q_PropriedadeRural = novaQuery(this, "Q_PropriedadeRural", database, kPropriedadeRural);
    Q_Empresas =
        novaQuery(this, "Q_Empresas", database,
                  "SELECT CODIGO_EMPRESA, NOME_FANTASIA FROM TALVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA");
    // Weights and amounts as the users read them: grouped thousands and two decimals.
    connect(Q_Fretes, &db::TDataSet::AfterOpen, this, [](db::TDataSet* fretes) {
        // FindField is tested for null, so a result without one of these columns still opens. The
        // formats are set again at each opening and so survive a reload.
        for (const char* campo : {"PESO_FRETE", "VALOR_TOTAL"})
            if (db::TField* f = fretes->FindField(QLatin1String(campo)))
                f->setDisplayFormat(QStringLiteral(",0.00"));
    });
    DS_Fretes = nomeado(new db::TDataSource(this), "DS_Fretes");
    DS_Fretes->setDataSet(Q_Fretes);
    DS_Empresas = nomeado(new db::TDataSource(this), "DS_Empresas");
    DS_Empresas->setDataSet(Q_Empresas);

    // Both print buttons share this one component, so a setting changed by one print job stays for
    // the next unless the job puts it back.
    RDprint1 = nomeado(new dotmatrix::TRDprint(this), "RDprint1");
    RDprint1->Impressora = dotmatrix::TImpressora::Epson;
    RDprint1->FonteEstiloPadrao = 0;
    RDprint1->OpcoesPreview.Preview = true;
    RDprint1->OpcoesPreview.BotaoImprimir = true;
    RDprint1->UsaGerenciadorImpr = true;
    RDprint1->NumerodeCopias = 1;
    RDprint1->Orientacao = dotmatrix::TOrientacao::poPortrait;
    RDprint1->TitulodoRelatorio = QStringLiteral("Emissão dos Fretes");
    // Accents and symbols through the printer's code page 850; Transliterate serves printers without it.
    RDprint1->Acentuacao = dotmatrix::TAcentuacao::PC850;

    auto* layout = new QVBoxLayout(this);
    auto* filtros = nomeado(new vcl::TPanel(this), "Panel1");
    layout->addWidget(filtros);
    montaFiltros(filtros);

    DBGrid1 = nomeado(new vcl::TDBGrid(this), "DBGrid1");
    // Row selection together with multi-select makes whole waybills the unit of selection, which
    // is what mostraSelecao counts.
    DBGrid1->setOptions(vcl::dgTitles | vcl::dgIndicator | vcl::dgColumnResize | vcl::dgColLines |
                        vcl::dgRowLines | vcl::dgTabs | vcl::dgRowSelect | vcl::dgAlwaysShowSelection |
                        vcl::dgMultiSelect);
    DBGrid1->setReadOnly(true);
    // Each entry is field, title, width and alignment, separated by bars; the two name columns
    // leave the alignment out. The field names must be columns of the view that kListaFretes
    // selects from.
    DBGrid1->setColumnList({
        QStringLiteral("NUMERO_CTRC|Número|70|R"),
        QStringLiteral("SERIE|Série|40|C"),
        QStringLiteral("DATA_EMISSAO|Emissão|80|C"),
        QStringLiteral("STATUS|St|30|C"),
        QStringLiteral("NOME_REMETENTE|Remetente|220"),
        QStringLiteral("NOME_DESTINATARIO|Destinatário|220"),
        QStringLiteral("PESO_FRETE|Peso|70|R"),
        QStringLiteral("VALOR_TOTAL|Valor total|90|R"),
    });
    DBGrid1->setDataSource(DS_Fretes);
    // Only the grid has a stretch factor, so it takes the spare height while the filters and the
    // footer keep theirs.
    layout->addWidget(DBGrid1, 1);

    auto* rodape = new QHBoxLayout;
    L_Selecionados = nomeado(new vcl::TLabel(this), "L_Selecionados");
    rodape->addWidget(L_Selecionados, 1);
    B_ImprimirDorvalha = nomeado(new vcl::TButton(this), "B_ImprimirDorvalha");
    B_ImprimirDorvalha->setCaption(QStringLiteral("Imprimir (&Dorvalha)"));
    B_ImprimirQuelmar = nomeado(new vcl::TButton(this), "B_ImprimirQuelmar");
    B_ImprimirQuelmar->setCaption(QStringLiteral("Imprimir (&Quelmar)"));
    rodape->addWidget(B_ImprimirDorvalha);
    rodape->addWidget(B_ImprimirQuelmar);
    layout->addLayout(rodape);

    // A Qt view has no selection model until it has a model, hence the test. The connection
    // belongs to the selection model present now: a new model set on the grid later would bring
    // another one, and the label would no longer follow the selection.
    if (DBGrid1->selectionModel())
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &TF_Fretes_CTRC::mostraSelecao);
    // A list read again (here or by a print job) starts without a selection.
    connect(DS_Fretes, &db::TDataSource::StateChange, this, &TF_Fretes_CTRC::mostraSelecao);
    // Has to be open before periodoInicial, which reads the first company from it.
    Q_Empresas->Open();
    periodoInicial();
}

// Child objects are deleted by the Qt base destructors, after this body has run and this class's
// own part has ended. Dropping the connections from DS_Fretes here keeps mostraSelecao from being
// called at that point.
TF_Fretes_CTRC::~TF_Fretes_CTRC() {
    // The queries go before the labels: their last state change must not reach a window half gone.
    DS_Fretes->disconnect(this);
}

// Sets the control members that periodoInicial, EmpresaSelecionada and AtualizaLista use without a
// null test, so it must run before them.
void TF_Fretes_CTRC::montaFiltros(QWidget* painel) {
    auto* linhas = new QVBoxLayout(painel);
    auto* rotuloEmpresa = nomeado(new vcl::TLabel(painel), "Label1");
    rotuloEmpresa->setCaption(QStringLiteral("Empresa"));
    auto* empresas = nomeado(new vcl::TDBLookupComboBox(painel), "DBLookupComboBox1");
    // The user sees NOME_FANTASIA, but the combo's key is CODIGO_EMPRESA, and that is the value
    // EmpresaSelecionada returns.
    empresas->setListSource(DS_Empresas);
    empresas->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    empresas->setListField(QStringLiteral("NOME_FANTASIA"));
    DBLookupComboBox1 = empresas;
    auto* rotuloPeriodo = nomeado(new vcl::TLabel(painel), "Label2");
    rotuloPeriodo->setCaption(QStringLiteral("Emissão de"));
    AdrockDateTimeEdit1 = nomeado(new TAdrockDateTimeEdit(painel), "AdrockDateTimeEdit1");
    auto* rotuloAte = nomeado(new vcl::TLabel(painel), "Label3");
    rotuloAte->setCaption(QStringLiteral("até"));
    AdrockDateTimeEdit2 = nomeado(new TAdrockDateTimeEdit(painel), "AdrockDateTimeEdit2");
    cbPendentes = nomeado(new vcl::TCheckBox(painel), "cbPendentes");
    cbPendentes->setCaption(QStringLiteral("Pendentes"));
    cbPendentes->setChecked(true);
    cbImpressos = nomeado(new vcl::TCheckBox(painel), "cbImpressos");
    cbImpressos->setCaption(QStringLiteral("Impressos"));
    cbCancelados = nomeado(new vcl::TCheckBox(painel), "cbCancelados");
    cbCancelados->setCaption(QStringLiteral("Cancelados"));
    B_Atualizar = nomeado(new vcl::TButton(painel), "B_Atualizar");
    B_Atualizar->setCaption(QStringLiteral("&Atualizar"));
    // Company and period on one line, status and the reload on the next: the window fits small screens.
    auto* periodo = new QHBoxLayout;
    // The braced list needs a single element type, so the different widget pointers are cast to
    // QWidget*. Their order here is their order on the line.
    for (QWidget* w : {static_cast<QWidget*>(rotuloEmpresa), static_cast<QWidget*>(empresas),
                       static_cast<QWidget*>(rotuloPeriodo), static_cast<QWidget*>(AdrockDateTimeEdit1),
                       static_cast<QWidget*>(rotuloAte), static_cast<QWidget*>(AdrockDateTimeEdit2)})
        periodo->addWidget(w);
    periodo->addStretch(1);
    auto* situacao = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(cbPendentes), static_cast<QWidget*>(cbImpressos),
                       static_cast<QWidget*>(cbCancelados)})
        situacao->addWidget(w);
    // The stretch before the button pushes it to the right edge, while the boxes stay on the left.
    situacao->addStretch(1);
    situacao->addWidget(B_Atualizar);
    linhas->addLayout(periodo);
    linhas->addLayout(situacao);
}

void TF_Fretes_CTRC::periodoInicial() {
    // The first company until the user picks another.
    Q_Empresas->First();
    // Being at the end right after First() means there are no companies; the combo then keeps no
    // key from here and no field is read from a missing row.
    if (!Q_Empresas->Eof())
        DBLookupComboBox1->setKeyValue(Q_Empresas->FieldByName(QStringLiteral("CODIGO_EMPRESA"))->Value());

    // From the first day of last month to today: the waybills still being worked on.
    const QDate hoje = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(QDateTime(hoje.addMonths(-1).addDays(1 - hoje.day()), QTime(0, 0)));
    AdrockDateTimeEdit2->setDate(QDateTime(hoje, QTime(0, 0)));
}

double TF_Fretes_CTRC::EmpresaSelecionada() const {
    return DBLookupComboBox1->KeyValue().asFloat();
}

// Closing first makes Open() run the query again with the new values. The order in which the
// parameters are set does not matter, but all six must be set before Open().
void TF_Fretes_CTRC::AtualizaLista() {
    Q_Fretes->Close();
    Q_Fretes->ParamByName(QStringLiteral("Pendentes"))
        .setAsString(cbPendentes->Checked() ? QStringLiteral("P") : QStringLiteral(" "));
    Q_Fretes->ParamByName(QStringLiteral("Impressos"))
        .setAsString(cbImpressos->Checked() ? QStringLiteral("I") : QStringLiteral(" "));
    Q_Fretes->ParamByName(QStringLiteral("Cancelados"))
        .setAsString(cbCancelados->Checked() ? QStringLiteral("C") : QStringLiteral(" "));
    Q_Fretes->ParamByName(QStringLiteral("EMPRESA")).setAsFloat(EmpresaSelecionada());
    Q_Fretes->ParamByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(AdrockDateTimeEdit1->Date());
    Q_Fretes->ParamByName(QStringLiteral("DATA_FINAL")).setAsDateTime(AdrockDateTimeEdit2->Date());
    Q_Fretes->Open();
    mostraSelecao();
}

void TF_Fretes_CTRC::mostraSelecao() {
    // The count is read from the grid and not from a signal's arguments, so the same method serves
    // selection changes, data source changes and the direct call after a reload. Zero takes the
    // plural text.
    const int n = DBGrid1->SelectedRows()->Count();
    L_Selecionados->setCaption(n == 1 ? QStringLiteral("1 conhecimento selecionado")
                                      : QStringLiteral("%1 conhecimentos selecionados").arg(n));
}

void TF_Fretes_CTRC::B_AtualizarClick() {
    AtualizaLista();
}

// The selection is not checked here: the callback also runs with no row selected. The text must
// stay one of the names the callback knows.
void TF_Fretes_CTRC::B_ImprimirDorvalhaClick() {
    m_print(QStringLiteral("Dorvalha"));
}

void TF_Fretes_CTRC::B_ImprimirQuelmarClick() {
    m_print(QStringLiteral("Quelmar"));
}
