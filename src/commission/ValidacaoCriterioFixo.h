#pragma once

#include "commission/RegistroCriterio.h"

#include <QList>

// What a fixed criterion is compared with: the combination of one row, nulls as 0.
struct ChaveCriterioFixo {
    double idTipoComissao = 0;
    double regiaoVenda = 0;
    double linha = 0;
    double produto = 0;
    double cliente = 0;
    double tabelaPreco = 0;
    double idCriterio = 0;
};

// A stored fixed criterion as the rate check sees it, nulls as 0.
struct CriterioFixoGravado {
    double idCriterio = 0;
    double comissao = 0;
    double tabelaPreco = 0;
};

// The stored fixed criteria of the type, as the checks search them.
class CriteriosFixosGravados {
public:
    virtual ~CriteriosFixosGravados() = default;
    // The rate of the first other criterion of the type with the same combination; null when none.
    virtual talvo::Variant comissaoDoMesmoCriterio(const ChaveCriterioFixo& chave) = 0;
    // Every stored criterion of the type.
    virtual QList<CriterioFixoGravado> criteriosDoTipo(double idTipoComissao) = 0;
};

// The checks a fixed commission criterion passes before it is posted, in their order. On the way it turns
// the typed line, product and price table into the keys the row stores. Returns the first refusal, or
// nothing when the row may be posted.
class ValidacaoCriterioFixo {
public:
    ValidacaoCriterioFixo(RegistroCriterio& registro, BuscaDeCampo busca, CriteriosFixosGravados& gravados)
        : m_registro(registro), m_busca(std::move(busca)), m_gravados(gravados) {}

    std::optional<RecusaCriterio> valida();

    // The refusal of a combination that is already stored, quoting the stored rate.
    static QString mensagemDuplicado(double comissao);
    // Whether a criterion with a price table other than `idCriterio` has this rate. Criteria without a
    // table do not count: a type-wide rate does not keep a table from having the same one.
    static bool mesmaAliquotaComTabela(const QList<CriterioFixoGravado>& gravados, double comissao,
                                       double idCriterio);

private:
    std::optional<RecusaCriterio> aliquota();
    std::optional<RecusaCriterio> codigos();
    // A code the row stores as typed (region, customer): refused when no row of the table has it.
    std::optional<RecusaCriterio> codigoExistente(const QString& tabela, const QString& campo,
                                                  const QString& mensagem, const QString& foco);
    std::optional<RecusaCriterio> algumCampo();
    std::optional<RecusaCriterio> tabelaPreco();
    std::optional<RecusaCriterio> duplicado();
    std::optional<RecusaCriterio> mesmaAliquotaPorTabela();

    RegistroCriterio& m_registro;
    BuscaDeCampo m_busca;
    CriteriosFixosGravados& m_gravados;
};
