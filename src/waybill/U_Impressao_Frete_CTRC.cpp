/*
 * Runs a waybill print job on the host's freight window and gives the layouts the values they
 * print. Executa opens the job, moves the host's list to each selected row and calls the layout,
 * which reads that current row back through the field, party and lookup methods. Fields and lookup
 * queries are cached in the job object, while the list, the rural property query and the printer
 * belong to the window and are shared with it. Party blocks reuse the single property query, so
 * their values are copied out before it is opened for another party.
 */
#include "waybill/U_Impressao_Frete_CTRC.h"

#include "core/Exception.h"
#include "core/TextTrim.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"

#include <exception>

using talvo::Variant;
using talvo::db::TField;
using talvo::db::TQuery;
using talvo::dotmatrix::TRDprint;

// Each status filter is sent as its letter, or as one blank when it is off: pending and cancelled
// without printed gives "P", " " and "C". The query is closed first so that the reopening runs
// with the new values.
void RecarregaFretes(TQuery& Q_Fretes, bool pendentes, bool impressos, bool cancelados,
                     const Variant& empresa, const QDateTime& dataInicial, const QDateTime& dataFinal) {
    Q_Fretes.Close();
    Q_Fretes.ParamByName(QStringLiteral("Pendentes"))
        .setAsString(pendentes ? QStringLiteral("P") : QStringLiteral(" "));
    Q_Fretes.ParamByName(QStringLiteral("Impressos"))
        .setAsString(impressos ? QStringLiteral("I") : QStringLiteral(" "));
    Q_Fretes.ParamByName(QStringLiteral("Cancelados"))
        .setAsString(cancelados ? QStringLiteral("C") : QStringLiteral(" "));
    Q_Fretes.ParamByName(QStringLiteral("EMPRESA")).setAsFloat(empresa.asFloat());
    Q_Fretes.ParamByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(dataInicial);
    Q_Fretes.ParamByName(QStringLiteral("DATA_FINAL")).setAsDateTime(dataFinal);
    Q_Fretes.Open();
}

// Checks the three pointers and both callbacks once, so the other methods use them without testing
// again. Only the pointers are copied; the window must outlive this object.
TImpressaoFreteCTRC::TImpressaoFreteCTRC(const TFretesWindowMembers& window) : m_window(window) {
    if (!m_window.Q_Fretes || !m_window.Q_PropriedadeRural || !m_window.RDprint1 || !m_window.SelectedRows ||
        !m_window.RefreshList)
        throw talvo::Exception(QStringLiteral("A janela de fretes está incompleta."));
}

// Defined here because the header only forward-declares TQuery, and destroying the cached
// unique_ptr queries needs the complete type.
TImpressaoFreteCTRC::~TImpressaoFreteCTRC() = default;

void TImpressaoFreteCTRC::Executa(const TLayoutFrete& layout, const ImprimeFrete& imprimeFrete) {
    TRDprint& rd = RDprint1();
    std::exception_ptr failure;
    try {
        rd.TamanhoQteLPP = talvo::dotmatrix::TLinhasPorPolegada::Seis;
        rd.FonteTamanhoPadrao = talvo::dotmatrix::TFonteTamanho::Cpi17;
        rd.TamanhoQteLinhas = layout.linhas;
        rd.TamanhoQteColunas = layout.colunas;
        rd.Abrir();
        // The bookmarks are taken once, before the loop. The list they point into is reloaded only
        // after the last waybill, because the reload closes and reopens that dataset.
        const QList<talvo::db::TBookmark> rows = m_window.SelectedRows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            m_window.Q_Fretes->GotoBookmark(rows[i]);
            // The first waybill uses the page the job starts on, so three selected rows cause two
            // page breaks, and an empty selection causes none.
            if (i > 0) rd.NovaPagina();
            imprimeFrete(*this);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Clean-up: the pages recorded so far still reach the preview and the list is reloaded even when
    // the job failed; the first failure is the one the caller sees.
    try {
        rd.Fechar();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        m_window.RefreshList();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    // Rethrown last, once both the job's closing and the reload have been tried. If the layout and
    // the reload both fail, the caller gets the layout's exception.
    if (failure) std::rethrow_exception(failure);
}

// The SQL text is the cache key, so two uses of the same text share one query. It is handed back
// closed, for the caller to set parameters and open; calling again with that text ends any reading
// still in progress on it.
TQuery& TImpressaoFreteCTRC::Consulta(const QString& sql) const {
    std::unique_ptr<TQuery>& query = m_consultas[sql];
    if (!query) {
        query = std::make_unique<TQuery>();
        query->setDatabaseName(QStringLiteral("Data_Base"));
        query->SQL().setText(sql);
    }
    query->Close();
    return *query;
}

namespace {

// A date as "dd/MM/yyyy" formats it, written directly: the format is parsed anew on every call
// otherwise, and every waybill prints its date.
QString TextoData(const QDate& date) {
    const int year = date.year();
    // Years outside 1 to 9999 do not fit the four digits written below. An invalid date has year 0
    // in Qt and also goes this way, giving an empty string.
    if (year < 1 || year > 9999) return date.toString(QStringLiteral("dd/MM/yyyy"));
    // Keeps only the last digit of its argument: for 2024 the calls receive 2, 20, 202 and 2024
    // and write 2, 0, 2 and 4.
    const auto digit = [](int n) { return char('0' + n % 10); };
    const char text[10] = {digit(date.day() / 10),
                           digit(date.day()),
                           '/',
                           digit(date.month() / 10),
                           digit(date.month()),
                           '/',
                           digit(year / 1000),
                           digit(year / 100),
                           digit(year / 10),
                           digit(year)};
    return QString::fromLatin1(text, sizeof text);
}

} // namespace

// The names come from the same macro list as the enum, so a value's position is also its index
// here and adding a column to the list updates both. The literals are static, so the returned view
// stays valid.
QLatin1StringView NomeCampoFrete(CampoFrete campo) {
    static constexpr const char* nomes[] = {
#define TALVO_CAMPO_FRETE_NOME(nome) #nome,
        TALVO_CAMPOS_FRETE(TALVO_CAMPO_FRETE_NOME)
#undef TALVO_CAMPO_FRETE_NOME
    };
    return QLatin1StringView(nomes[static_cast<int>(campo)]);
}

TField* TImpressaoFreteCTRC::Campo(const QString& name) const {
    return m_window.Q_Fretes->FieldByName(name);
}

TField* TImpressaoFreteCTRC::Campo(CampoFrete campo) const {
    const auto i = static_cast<std::size_t>(campo);
    if (i >= m_campos.size()) m_campos.resize(i + 1);
    // The fields live as long as the list keeps its columns; one dropped on a re-open is looked up anew.
    QPointer<TField>& field = m_campos[i];
    if (!field) field = Campo(QString(NomeCampoFrete(campo)));
    return field.data();
}

// Null gives an empty string and string columns give their raw value. A date-time at exactly
// midnight prints as a date alone; one with a time of day, like the remaining types, uses the
// field's display text.
QString TImpressaoFreteCTRC::Texto(CampoFrete campo) const {
    const TField* field = Campo(campo);
    const Variant value = field->Value();
    if (value.isNull()) return QString();
    switch (field->DataType()) {
    case talvo::db::ftString:
        return value.asString();
    case talvo::db::ftDateTime: {
        const QDateTime dt = value.asDateTime();
        if (dt.time() == QTime(0, 0)) return TextoData(dt.date());
        break;
    }
    default:
        break;
    }
    return field->DisplayText();
}

double TImpressaoFreteCTRC::Numero(CampoFrete campo) const {
    return Campo(campo)->AsFloat();
}

std::int64_t TImpressaoFreteCTRC::Inteiro(CampoFrete campo) const {
    return Campo(campo)->AsInteger();
}

bool TImpressaoFreteCTRC::Nulo(CampoFrete campo) const {
    return Campo(campo)->IsNull();
}

void TImpressaoFreteCTRC::abrePropriedade(double id) const {
    TQuery& q = *m_window.Q_PropriedadeRural;
    q.Close();
    q.ParamByName(QStringLiteral("Propriedade")).setAsFloat(id);
    q.Open();
}

QString TImpressaoFreteCTRC::textoPropriedade(const QString& name) const {
    return m_window.Q_PropriedadeRural->FieldByName(name)->AsString();
}

// The waybill's columns of one party: its rural flag and property, name, and the address block used
// when it is not rural.
struct TColunasParte {
    // Remetente and Destinatario fill this struct by position, and all members have the same type,
    // so a changed order here would compile and silently swap columns.
    CampoFrete rural;
    CampoFrete propriedade;
    CampoFrete nome;
    CampoFrete endereco;
    CampoFrete cidade;
    CampoFrete uf;
    CampoFrete cpf;
    CampoFrete inscricao;
};

// The name is taken from the waybill even for a rural party; only the address, city, state, CPF
// and registration switch to the property record. A null rural flag reads as 0 and so counts as
// not rural.
TParteFrete TImpressaoFreteCTRC::Parte(const TColunasParte& c) const {
    TParteFrete p;
    p.rural = Numero(c.rural) == 1;
    p.nome = Texto(c.nome);
    if (p.rural) {
        abrePropriedade(Numero(c.propriedade));
        p.endereco = textoPropriedade(QStringLiteral("PROPRIEDADE"));
        p.cidade = textoPropriedade(QStringLiteral("CIDADE"));
        p.uf = textoPropriedade(QStringLiteral("UF"));
        p.cpf = textoPropriedade(QStringLiteral("CPF"));
        p.inscricao = textoPropriedade(QStringLiteral("INSCRICAO"));
    } else {
        p.endereco = Texto(c.endereco);
        p.cidade = Texto(c.cidade);
        p.uf = Texto(c.uf);
        p.cpf = Texto(c.cpf);
        p.inscricao = Texto(c.inscricao);
    }
    return p;
}

TParteFrete TImpressaoFreteCTRC::Remetente() const {
    using enum CampoFrete;
    return Parte({PROPRIEDADE_RURAL_REMETENTE, ID_PROPRIEDADE_REMETENTE, NOME_REMETENTE, END_REMETENTE,
                  CID_REMETENTE, UF_REMETENTE, CPF_CNPJ_REMETENTE, RG_INSC_REMETENTE});
}

TParteFrete TImpressaoFreteCTRC::Destinatario() const {
    using enum CampoFrete;
    TParteFrete p = Parte({PROPRIEDADE_RURAL_DESTINATARIO, ID_PROPRIEDADE_DESTINATARIO, NOME_DESTINATARIO,
                           END_DESTIN, CID_DESTIN, UF_DESTIN, CPF_CNPJ_DESTINATARIO, RG_INSC_DESTINATARIO});
    // The delivery address typed on the waybill wins over both sources.
    if (!Nulo(ENDERECO_DESTINATARIO)) p.endereco = Texto(ENDERECO_DESTINATARIO);
    // Each column is tested on its own, so a waybill with only the city filled in replaces the
    // city and keeps the address and state already found.
    if (!Nulo(CIDADE_DESTINATARIO)) p.cidade = Texto(CIDADE_DESTINATARIO);
    if (!Nulo(UF_DESTINATARIO)) p.uf = Texto(UF_DESTINATARIO);
    return p;
}

// Each character is replaced separately, so a CR LF pair inside the text leaves two blanks:
// "A\r\nB" becomes "A", two blanks and "B".
QString ObservacaoEmUmaLinha(const QString& text) {
    QString line = talvo::Trim(text);
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
