#include "waybill/U_Impressao_Frete_CTRC.h"

#include "core/Exception.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "dotmatrix/TRDprint.h"

#include <exception>

using talvo::Variant;
using talvo::db::TField;
using talvo::db::TQuery;
using talvo::dotmatrix::TRDprint;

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

TImpressaoFreteCTRC::TImpressaoFreteCTRC(const TFretesWindowMembers& window) : m_window(window) {
    if (!m_window.Q_Fretes || !m_window.Q_PropriedadeRural || !m_window.RDprint1 || !m_window.SelectedRows ||
        !m_window.RefreshList)
        throw talvo::Exception(QStringLiteral("A janela de fretes está incompleta."));
}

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
        const QList<talvo::db::TBookmark> rows = m_window.SelectedRows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            m_window.Q_Fretes->GotoBookmark(rows[i]);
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
    if (failure) std::rethrow_exception(failure);
}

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

TField* TImpressaoFreteCTRC::Campo(const QString& name) const {
    return m_window.Q_Fretes->FieldByName(name);
}

QString TImpressaoFreteCTRC::Texto(const QString& name) const {
    const TField* field = Campo(name);
    if (field->IsNull()) return QString();
    if (field->DataType() == talvo::db::ftDateTime) {
        const QDateTime dt = field->AsDateTime();
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return field->DisplayText();
}

double TImpressaoFreteCTRC::Numero(const QString& name) const {
    return Campo(name)->AsFloat();
}

std::int64_t TImpressaoFreteCTRC::Inteiro(const QString& name) const {
    return Campo(name)->AsInteger();
}

bool TImpressaoFreteCTRC::Nulo(const QString& name) const {
    return Campo(name)->IsNull();
}

void TImpressaoFreteCTRC::abrePropriedade(double id) const {
    TQuery& q = *m_window.Q_PropriedadeRural;
    q.Close();
    q.ParamByName(QStringLiteral("Propriedade")).setAsFloat(id);
    q.Open();
}

QString TImpressaoFreteCTRC::textoPropriedade(const char* name) const {
    return m_window.Q_PropriedadeRural->FieldByName(QLatin1String(name))->AsString();
}

// The waybill's columns of one party: its rural flag and property, name, and the address block used
// when it is not rural.
struct TColunasParte {
    const char* rural;
    const char* propriedade;
    const char* nome;
    const char* endereco;
    const char* cidade;
    const char* uf;
    const char* cpf;
    const char* inscricao;
};

TParteFrete TImpressaoFreteCTRC::Parte(const TColunasParte& c) const {
    TParteFrete p;
    p.rural = Numero(QLatin1String(c.rural)) == 1;
    p.nome = Texto(QLatin1String(c.nome));
    if (p.rural) {
        abrePropriedade(Numero(QLatin1String(c.propriedade)));
        p.endereco = textoPropriedade("PROPRIEDADE");
        p.cidade = textoPropriedade("CIDADE");
        p.uf = textoPropriedade("UF");
        p.cpf = textoPropriedade("CPF");
        p.inscricao = textoPropriedade("INSCRICAO");
    } else {
        p.endereco = Texto(QLatin1String(c.endereco));
        p.cidade = Texto(QLatin1String(c.cidade));
        p.uf = Texto(QLatin1String(c.uf));
        p.cpf = Texto(QLatin1String(c.cpf));
        p.inscricao = Texto(QLatin1String(c.inscricao));
    }
    return p;
}

TParteFrete TImpressaoFreteCTRC::Remetente() const {
    return Parte({"PROPRIEDADE_RURAL_REMETENTE", "ID_PROPRIEDADE_REMETENTE", "NOME_REMETENTE",
                  "END_REMETENTE", "CID_REMETENTE", "UF_REMETENTE", "CPF_CNPJ_REMETENTE",
                  "RG_INSC_REMETENTE"});
}

TParteFrete TImpressaoFreteCTRC::Destinatario() const {
    TParteFrete p =
        Parte({"PROPRIEDADE_RURAL_DESTINATARIO", "ID_PROPRIEDADE_DESTINATARIO", "NOME_DESTINATARIO",
               "END_DESTIN", "CID_DESTIN", "UF_DESTIN", "CPF_CNPJ_DESTINATARIO", "RG_INSC_DESTINATARIO"});
    // The delivery address typed on the waybill wins over both sources.
    if (!Nulo(QStringLiteral("ENDERECO_DESTINATARIO")))
        p.endereco = Texto(QStringLiteral("ENDERECO_DESTINATARIO"));
    if (!Nulo(QStringLiteral("CIDADE_DESTINATARIO"))) p.cidade = Texto(QStringLiteral("CIDADE_DESTINATARIO"));
    if (!Nulo(QStringLiteral("UF_DESTINATARIO"))) p.uf = Texto(QStringLiteral("UF_DESTINATARIO"));
    return p;
}

QString ObservacaoEmUmaLinha(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    QString line = text.mid(begin, end - begin);
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
