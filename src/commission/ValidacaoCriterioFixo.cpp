/*
 * Checks a fixed commission criterion before it is saved and returns the first refusal, or nothing
 * when it passes. Each refusal carries a message and, where one control is at fault, the name of
 * the control to focus. The checks also write to the record: tabelaPreco turns the typed table
 * number into its sequential key, which the duplicate and same-rate checks then read. Stored data
 * is reached only through m_busca and m_gravados.
 */
#include "commission/ValidacaoCriterioFixo.h"

#include "core/FormatFloat.h"

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

namespace {

RecusaCriterio erro(const QString& mensagem, const QString& foco = {}) {
    return RecusaCriterio{mensagem, TMsgDlgType::mtError, QStringLiteral("Atenção"), foco};
}

} // namespace

// The order matters. Codes and price table are resolved before duplicado and
// mesmaAliquotaPorTabela, which compare sequential keys and would otherwise work with values left
// from before the user's last change. The first refusal ends the run, so the user sees one message
// at a time.
std::optional<RecusaCriterio> ValidacaoCriterioFixo::valida() {
    if (auto r = aliquota()) return r;
    if (auto r = codigos()) return r;
    if (auto r = algumCampo()) return r;
    if (auto r = tabelaPreco()) return r;
    if (auto r = duplicado()) return r;
    return mesmaAliquotaPorTabela();
}

// The percentage in the text is that of the criterion already stored, not the one being typed.
QString ValidacaoCriterioFixo::mensagemDuplicado(double comissao) {
    return QStringLiteral("Já existe um Critério de Comissão Fixa com esse mesmo dados: \r"
                          "Região de Venda, Tipo Linha Produto, Produto e Cliente. Por favor Verifique!\r"
                          "Comissão Já lançada pra esse critério com o Percentual de ") +
           talvo::FormatFloat(QString(), comissao) + QStringLiteral(" %");
}

std::optional<RecusaCriterio> ValidacaoCriterioFixo::aliquota() {
    const double comissao = m_registro.numero(QStringLiteral("COMISSAO"));
    // The accepted range is 0 to 999 with both ends included: 999 passes, while 999.5 and -0.01
    // are refused.
    if (comissao > 999)
        return erro(
            QStringLiteral("Atenção! Porcentagem de Alíquota Comissão é maior que 4 digitos. Por favor "
                           "verifique!"));
    if (comissao < 0)
        return erro(
            QStringLiteral("Atenção! Porcentagem de Alíquota Comissão não pode ser Menor que 0(zero)%. "
                           "Por favor verifique!"));
    return std::nullopt;
}

// The same column serves as the search key and as the value asked for, so a null answer means that
// no row has this code. A blank code passes, since every part of the criterion is optional on its
// own.
std::optional<RecusaCriterio> ValidacaoCriterioFixo::codigoExistente(const QString& tabela,
                                                                     const QString& campo,
                                                                     const QString& mensagem,
                                                                     const QString& foco) {
    if (!m_registro.informado(campo)) return std::nullopt;
    if (!m_busca(tabela, campo, campo, QString(), m_registro.valor(campo)).isNull()) return std::nullopt;
    return erro(mensagem, foco);
}

std::optional<RecusaCriterio> ValidacaoCriterioFixo::codigos() {
    if (auto r = codigoExistente(QStringLiteral("talvo_fin.regiao_venda"),
                                 QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                                 QStringLiteral("ATENÇÃO! Região não encontrada! Por favor verifique!"),
                                 QStringLiteral("DBEdit1")))
        return r;
    // Line and product go through traduzCodigo, which is given both the typed code field and the
    // sequential field. Region and client are only checked for existence, because their typed
    // value is already the key.
    const CodigoDigitado linha{QStringLiteral("talvo_ven.linha"),
                               QStringLiteral("sequencial_linha"),
                               QStringLiteral("codigo_linha"),
                               QStringLiteral("CODIGO_LINHA"),
                               QStringLiteral("SEQUENCIAL_LINHA"),
                               QStringLiteral("ATENÇÃO! Linha não encontrada! Por favor verifique!"),
                               QStringLiteral("DBEdit2")};
    if (auto r = traduzCodigo(m_registro, m_busca, linha)) return r;
    const CodigoDigitado produto{QStringLiteral("talvo_ven.produto"),
                                 QStringLiteral("sequencial_produto"),
                                 QStringLiteral("codigo_produto"),
                                 QStringLiteral("CODIGO_PRODUTO"),
                                 QStringLiteral("SEQUENCIAL_PRODUTO"),
                                 QStringLiteral("ATENÇÃO! Produto não encontrado! Por favor verifique!"),
                                 QStringLiteral("DBEdit3")};
    if (auto r = traduzCodigo(m_registro, m_busca, produto)) return r;
    return codigoExistente(QStringLiteral("talvo_fin.cliente"), QStringLiteral("CODIGO_CLIENTE"),
                           QStringLiteral("ATENÇÃO! Cliente não encontrado! Por favor verifique!"),
                           QStringLiteral("DBEdit4"));
}

// One filled field of the five is enough, and a rate other than zero is enough without them. A
// blank criterion with rate 2.5 therefore passes as a general one, while a blank criterion with
// rate 0 is refused.
std::optional<RecusaCriterio> ValidacaoCriterioFixo::algumCampo() {
    for (const char* campo :
         {"SEQUENCIAL_REGIAO_VENDA", "SEQUENCIAL_LINHA", "CODIGO_PRODUTO", "CODIGO_CLIENTE", "NUMERO_TABELA"})
        if (m_registro.informado(QString::fromLatin1(campo))) return std::nullopt;
    if (m_registro.numero(QStringLiteral("COMISSAO")) != 0) return std::nullopt;
    return erro(QStringLiteral("É necessário informar algum dos campos!"));
}

std::optional<RecusaCriterio> ValidacaoCriterioFixo::tabelaPreco() {
    // A cleared table number takes the table off the criterion.
    if (!m_registro.informado(QStringLiteral("NUMERO_TABELA"))) {
        // Clearing the key as well keeps a table chosen earlier from still counting in the two
        // checks that follow.
        m_registro.define(QStringLiteral("SEQUENCIAL_TABELA_PRECO"), Variant());
        return std::nullopt;
    }
    // The extra condition keeps cancelled tables out, so the number of a cancelled table is
    // refused as not found.
    const Variant sequencial =
        m_busca(QStringLiteral("TALVO_VEN.TABELA_PRECO"), QStringLiteral("SEQUENCIAL_TABELA_PRECO"),
                QStringLiteral("NUMERO_TABELA"), QStringLiteral("CANCELADO <> 1"),
                m_registro.valor(QStringLiteral("NUMERO_TABELA")));
    if (sequencial.isNull())
        return erro(QStringLiteral("ATENÇÃO! Tabela Preço não encontrado! Por favor verifique!"),
                    QStringLiteral("DBEdtCodTabelaPreco"));
    m_registro.define(QStringLiteral("SEQUENCIAL_TABELA_PRECO"), sequencial);
    return std::nullopt;
}

std::optional<RecusaCriterio> ValidacaoCriterioFixo::duplicado() {
    // The key combines type, region, line, product, client and price table. The criterion's own id
    // goes with it, since a row being edited is itself among the stored ones.
    const ChaveCriterioFixo chave{m_registro.numero(QStringLiteral("ID_TIPO_COMISSAO")),
                                  m_registro.numero(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")),
                                  m_registro.numero(QStringLiteral("SEQUENCIAL_LINHA")),
                                  m_registro.numero(QStringLiteral("SEQUENCIAL_PRODUTO")),
                                  m_registro.numero(QStringLiteral("CODIGO_CLIENTE")),
                                  m_registro.numero(QStringLiteral("SEQUENCIAL_TABELA_PRECO")),
                                  m_registro.numero(QStringLiteral("ID_CRITERIO_COMISSAO_FIXA"))};
    const Variant comissao = m_gravados.comissaoDoMesmoCriterio(chave);
    // A null rate means that no stored criterion matches; a stored rate of 0 still counts as a
    // match.
    if (comissao.isNull()) return std::nullopt;
    return erro(mensagemDuplicado(comissao.asFloat()));
}

// Looks for another criterion that has a price table and exactly the same rate. With id 7 stored
// at 2.5 for table 30, a new criterion at 2.5 gives true. Editing id 7 itself does not, and
// neither does a stored row whose tabelaPreco is 0.
bool ValidacaoCriterioFixo::mesmaAliquotaComTabela(const QList<CriterioFixoGravado>& gravados,
                                                   double comissao, double idCriterio) {
    for (const CriterioFixoGravado& g : gravados)
        if (g.idCriterio != idCriterio && g.tabelaPreco != 0 && g.comissao == comissao) return true;
    return false;
}

std::optional<RecusaCriterio> ValidacaoCriterioFixo::mesmaAliquotaPorTabela() {
    // A criterion without a price table is exempt, so the stored ones are not even read. For the
    // others the comparison covers the whole commission type, whatever the region, line, product
    // or client.
    if (m_registro.numero(QStringLiteral("SEQUENCIAL_TABELA_PRECO")) == 0) return std::nullopt;
    if (!mesmaAliquotaComTabela(
            m_gravados.criteriosDoTipo(m_registro.numero(QStringLiteral("ID_TIPO_COMISSAO"))),
            m_registro.numero(QStringLiteral("COMISSAO")),
            m_registro.numero(QStringLiteral("ID_CRITERIO_COMISSAO_FIXA"))))
        return std::nullopt;
    return erro(
        QStringLiteral("Já existe um Critério de Comissão Fixa por Tabela de Preço com esta alíquota"));
}
