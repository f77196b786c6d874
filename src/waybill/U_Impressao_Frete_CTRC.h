#pragma once

#include "core/Variant.h"
#include "db/TDataSet.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWidget;

namespace talvo::db {
class TField;
class TQuery;
} // namespace talvo::db
namespace talvo::dotmatrix {
class TRDprint;
}

// The members of the host's freight window (TF_Fretes_CTRC) that a waybill print job uses.
struct TFretesWindowMembers {
    talvo::db::TQuery* Q_Fretes = nullptr;
    talvo::db::TQuery* Q_PropriedadeRural = nullptr;
    talvo::dotmatrix::TRDprint* RDprint1 = nullptr;
    // DBGrid1's SelectedRows: the picked rows' bookmarks in dataset order.
    std::function<QList<talvo::db::TBookmark>()> SelectedRows;
    // The window's own list reload (status, company and period filters, then re-open Q_Fretes).
    std::function<void()> RefreshList;
};

// Finds the members by name on the host's window; throws talvo::Exception naming a missing one.
TFretesWindowMembers FretesWindowMembers(QWidget* window);

// The host window's list reload: closes Q_Fretes, sets its status, company and period parameters and
// re-opens it.
void RecarregaFretes(talvo::db::TQuery& Q_Fretes, bool pendentes, bool impressos, bool cancelados,
                     const talvo::Variant& empresa, const QDateTime& dataInicial, const QDateTime& dataFinal);

// One party block of a waybill (sender or recipient) after the rural property and delivery rules.
struct TParteFrete {
    bool rural = false;
    QString nome;
    QString endereco;
    QString cidade;
    QString uf;
    QString cpf;
    QString inscricao;
};

// The columns of the host's waybill list that the layouts read.
#define TALVO_CAMPOS_FRETE(X)                                                                                \
    X(NUMERO_CTRC)                                                                                           \
    X(SEQUENCIAL_NOTA_SAIDA_FRETE)                                                                           \
    X(CODIGO_NATUREZA_OPERACAO)                                                                              \
    X(DATA_EMISSAO)                                                                                          \
    X(NOME_REMETENTE)                                                                                        \
    X(END_REMETENTE)                                                                                         \
    X(CID_REMETENTE)                                                                                         \
    X(UF_REMETENTE)                                                                                          \
    X(CPF_CNPJ_REMETENTE)                                                                                    \
    X(RG_INSC_REMETENTE)                                                                                     \
    X(PROPRIEDADE_RURAL_REMETENTE)                                                                           \
    X(ID_PROPRIEDADE_REMETENTE)                                                                              \
    X(NOME_DESTINATARIO)                                                                                     \
    X(END_DESTIN)                                                                                            \
    X(CID_DESTIN)                                                                                            \
    X(UF_DESTIN)                                                                                             \
    X(CPF_CNPJ_DESTINATARIO)                                                                                 \
    X(RG_INSC_DESTINATARIO)                                                                                  \
    X(ENDERECO_DESTINATARIO)                                                                                 \
    X(CIDADE_DESTINATARIO)                                                                                   \
    X(UF_DESTINATARIO)                                                                                       \
    X(PROPRIEDADE_RURAL_DESTINATARIO)                                                                        \
    X(ID_PROPRIEDADE_DESTINATARIO)                                                                           \
    X(NOME_CONSIGNATARIO)                                                                                    \
    X(ENDERECO_CONSIGNATARIO)                                                                                \
    X(CIDADE_CONSIGNATARIO)                                                                                  \
    X(UF_CONSIGNATARIO)                                                                                      \
    X(QUEMPAGA)                                                                                              \
    X(PESO_FRETE)                                                                                            \
    X(VALOR_SUBTOTAL)                                                                                        \
    X(VALOR_SEC_CAT)                                                                                         \
    X(VALOR_DESPESAS)                                                                                        \
    X(VALOR_PEDAGIO)                                                                                         \
    X(VALOR_OUTROS)                                                                                          \
    X(VALOR_TOTAL)                                                                                           \
    X(BASE_CALCULO)                                                                                          \
    X(ALIQUOTA)                                                                                              \
    X(VALOR_ICMS)                                                                                            \
    X(DESCRICAO_NATUREZA)                                                                                    \
    X(QTDE_VOLUMES)                                                                                          \
    X(ESPECIE)                                                                                               \
    X(PESO_FATURA)                                                                                           \
    X(M3_LITROS)                                                                                             \
    X(TOTAL_FATURA)                                                                                          \
    X(NOTA_SAIDA_TRANSPORTADA)                                                                               \
    X(OBSERVACAO)                                                                                            \
    X(RAZAO_SOCIAL_TRANSPORTADORA)                                                                           \
    X(ENDERECO_TRANSPORTADORA)                                                                               \
    X(CIDADE_TRANSPORTADORA)                                                                                 \
    X(CGC_TRANSPORTADORA)                                                                                    \
    X(TELEFONE_TRANSPORTADORA)                                                                               \
    X(NOME_MOTORISTA)                                                                                        \
    X(CNH_MOTORISTA)                                                                                         \
    X(RG_MOTORISTA)                                                                                          \
    X(CPF_MOTORISTA)                                                                                         \
    X(FONE_MOTORISTA)                                                                                        \
    X(PLACA)                                                                                                 \
    X(PLACA_CARRETA)                                                                                         \
    X(CIDADE_PLACA)

enum class CampoFrete {
#define TALVO_CAMPO_FRETE_ENUM(nome) nome,
    TALVO_CAMPOS_FRETE(TALVO_CAMPO_FRETE_ENUM)
#undef TALVO_CAMPO_FRETE_ENUM
};

// The column name of a waybill field.
QLatin1StringView NomeCampoFrete(CampoFrete campo);

struct TColunasParte;

// The page setup a layout asks of the print component.

struct TLayoutFrete {
    int linhas = 36;
    int colunas = 140;
};

// The print job frame shared by the waybill layouts: print settings, the job, the loop over the
// selection with a new page before every waybill after the first, and the clean-up that closes the
// job and reloads the host's list however the loop ends.
class TImpressaoFreteCTRC {
public:
    using ImprimeFrete = std::function<void(TImpressaoFreteCTRC& frame)>;

    explicit TImpressaoFreteCTRC(const TFretesWindowMembers& window);
    ~TImpressaoFreteCTRC();

    // Runs the whole job; a failure reaches the caller after the clean-up.
    void Executa(const TLayoutFrete& layout, const ImprimeFrete& imprimeFrete);

    talvo::dotmatrix::TRDprint& RDprint1() const { return *m_window.RDprint1; }

    // Values of the current waybill. A field is looked up by name on its first use in the job and
    // kept for the job's other waybills.
    talvo::db::TField* Campo(const QString& name) const;
    talvo::db::TField* Campo(CampoFrete campo) const;
    QString Texto(CampoFrete campo) const; // the field's text; dates as dd/mm/yyyy
    double Numero(CampoFrete campo) const; // null reads as 0
    std::int64_t Inteiro(CampoFrete campo) const;
    bool Nulo(CampoFrete campo) const;

    // Party blocks; the sender is worked out first when both are needed (shared property lookup).
    TParteFrete Remetente() const;
    TParteFrete Destinatario() const;

    // A lookup statement of the layout on the host's database, prepared on the job's first call and
    // kept for the rest of the job (one statement per text, whatever the number of waybills).
    talvo::db::TQuery& Consulta(const QString& sql) const;

private:
    TParteFrete Parte(const TColunasParte& colunas) const;
    void abrePropriedade(double id) const;
    QString textoPropriedade(const QString& name) const;

    TFretesWindowMembers m_window;
    mutable std::vector<QPointer<talvo::db::TField>> m_campos;
    mutable std::map<QString, std::unique_ptr<talvo::db::TQuery>> m_consultas;
};

// One-line form of a free observation: trimmed, every CR and every LF replaced by one blank.
QString ObservacaoEmUmaLinha(const QString& text);
