#pragma once

#include "core/Variant.h"
#include "vcl/VclTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the validation of a commission type record reads and writes: the record's fields (by name, any
// letter case), their values as read or last stored, and the controls of the detail window.
class RegistroTipoComissao {
public:
    virtual ~RegistroTipoComissao() = default;
    virtual talvo::Variant valor(const QString& campo) const = 0;
    virtual void define(const QString& campo, const talvo::Variant& valor) = 0;
    // The value as read or last stored; null for a new record.
    virtual talvo::Variant valorOriginal(const QString& campo) const = 0;
    virtual QString textoDoControle(const QString& controle) const = 0;
    // Whether the window shows the control without letting the user change it.
    virtual bool controleTravado(const QString& controle) const = 0;
};

// A single-value lookup: table, result column, key column, extra condition, key value.
using BuscaDeCampo = std::function<talvo::Variant(const QString&, const QString&, const QString&,
                                                  const QString&, const talvo::Variant&)>;

// One lookup of a BuscaDeCampo, and several made together (their values in the same order): the
// validation asks for the lookups it will make up front, so that a distant server answers them at once.
struct PedidoDeBusca {
    QString tabela;
    QString campoRetorno;
    QString campoChave;
    QString condicao;
    talvo::Variant valorChave;
};
using BuscasDeCampo = std::function<QList<talvo::Variant>(const QList<PedidoDeBusca>&)>;

// Why a record was refused: the message and its icon, the tab to bring forward (empty: none) and the
// control to focus (empty: none), by objectName.
struct RecusaTipoComissao {
    QString mensagem;
    talvo::vcl::TMsgDlgType tipo = talvo::vcl::TMsgDlgType::mtError;
    QString aba;
    QString foco;
};

// The checks a commission type passes before it is posted, in their order. On the way it turns the
// codes the user typed into the sequential numbers the record stores. Returns the first refusal, or
// nothing when the record may be posted.
class ValidacaoTipoComissao {
public:
    ValidacaoTipoComissao(RegistroTipoComissao& registro, BuscaDeCampo busca, BuscasDeCampo buscas = {})
        : m_registro(registro), m_busca(std::move(busca)), m_buscas(std::move(buscas)) {}

    std::optional<RecusaTipoComissao> valida();

    // Whether a failing check of these fields, shown in these controls, may refuse the record. A value
    // the window keeps out of the user's reach refuses only once it changed: otherwise a stored value
    // that fails a check would keep the record from ever being saved again.
    bool podeRecusar(const QStringList& controles, const QStringList& campos) const;
    // The message for a share of the payment split outside 0 to 100 ("Faturamento", "Liquidação");
    // nothing for a share inside.
    static std::optional<QString> percentualForaDaFaixa(const QString& parcela, double percentual);

private:
    std::optional<RecusaTipoComissao> descricao();
    void especieTituloCliente();
    std::optional<RecusaTipoComissao> boletoCliente();
    std::optional<RecusaTipoComissao> especiesLancamento();
    std::optional<RecusaTipoComissao> contaGrafica();
    std::optional<RecusaTipoComissao> estornoGnre();
    std::optional<RecusaTipoComissao> formaPagamento();
    std::optional<RecusaTipoComissao> aliquotaSobrePreco();

    struct Especie;
    std::optional<RecusaTipoComissao> converte(const Especie& especie);
    PedidoDeBusca pedidoDaEspecie(const Especie& especie) const;
    static QList<Especie> especiesDeLancamento();
    static Especie especieEstornoGnre();
    double numero(const QString& campo) const;
    // The lookups the checks make, asked together; busca() answers from them first.
    void antecipaBuscas();
    talvo::Variant busca(const PedidoDeBusca& pedido);

    RegistroTipoComissao& m_registro;
    BuscaDeCampo m_busca;
    BuscasDeCampo m_buscas;
    QHash<QString, talvo::Variant> m_antecipadas;
};
