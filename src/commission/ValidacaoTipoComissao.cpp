/*
 * Checks a commission type before it is posted and turns its typed kind codes into the stored
 * keys. After the description, the kind lookups are gathered into one batch whose answers go into
 * m_antecipadas; the later steps ask through busca, which takes the prepared answer or falls back
 * to a single lookup. The steps write keys into the record as they go, and the first refusal ends
 * the run without undoing those already written. Refusals of kinds and percentages are mostly held
 * back by podeRecusar when the window locks the controls and the values did not change.
 */
#include "commission/ValidacaoTipoComissao.h"

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

namespace {

// Names of the tab pages a refusal can point to.
const QString kParametros = QStringLiteral("TabSheet2");
const QString kFinanceiro = QStringLiteral("TSFinanceiro");
const QString kEspecieComissao = QStringLiteral("TALVO_FIN.Especie_Comissao");
const QString kSequencial = QStringLiteral("Sequencial_Especie_Comissao");
const QString kCodigo = QStringLiteral("Codigo_Especie");

// The plain conditions serve the default kind of an emptied edit, the ones with visibility the
// code somebody typed. They are also part of the key under which a prepared answer is found, so
// even a different blank makes another lookup.
const QString kCredito = QStringLiteral("operacao = 'C'");
const QString kDebito = QStringLiteral("operacao = 'D'");
const QString kCreditoVisivel = QStringLiteral("operacao = 'C' and visibilidade_vendas = 1 ");
const QString kDebitoVisivel = QStringLiteral("operacao = 'D' and visibilidade_vendas = 1 ");

QString semVisibilidade(const QString& nome) {
    return QStringLiteral("Espécie de Comissão ") + nome +
           QStringLiteral(" não encontrada ou não possui visibilidade para a comissão sobre vendas!");
}

// Equal values, whatever number type the database or the control gave them.
bool mesmoValor(const Variant& a, const Variant& b) {
    // An integer 5 and a floating 5 count as equal here, so a mere change of number type is not
    // taken for an edit.
    if (a.isNumeric() && b.isNumeric()) return a.asFloat() == b.asFloat();
    return a == b;
}

// Holds every part of the request, including the type of the key value, so the number 1 and the
// text "1" stay apart. The unit separator keeps neighbouring parts from running together. The
// comparison is case-sensitive, also for table names, so preparing and asking must build the
// request through the same function.
QString chaveDaBusca(const PedidoDeBusca& p) {
    return QStringList{p.tabela,
                       p.campoRetorno,
                       p.campoChave,
                       p.condicao,
                       QString::number(static_cast<int>(p.valorChave.type())),
                       p.valorChave.asString()}
        .join(QLatin1Char('\x1f'));
}

// The title kind's lookup, when the record names one.
std::optional<PedidoDeBusca> pedidoTituloCliente(const Variant& codigo) {
    // Without a request the caller stores a null key.
    if (codigo.asString().isEmpty()) return std::nullopt;
    return PedidoDeBusca{QStringLiteral("TALVO_FIN.especie_titulo"),
                         QStringLiteral("Sequencial_Especie_titulo"), kCodigo, QString(), codigo};
}

// The graphic account's kind: its operation, then its number among the demonstrative kinds.
PedidoDeBusca pedidoOperacaoConta(const Variant& codigo) {
    return {kEspecieComissao, QStringLiteral("operacao"), kCodigo, QString(), codigo};
}
// The batch asks for this together with the operation, before knowing whether the operation is
// 'M'. For another operation contaGrafica refuses first and this answer is not used.
PedidoDeBusca pedidoSequencialConta(const Variant& codigo) {
    return {QStringLiteral("TALVO_FIN.ESPECIE_COMISSAO"), QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
            kCodigo, QStringLiteral("operacao = 'M'"), codigo};
}

RecusaTipoComissao recusa(const QString& mensagem, TMsgDlgType tipo, const QString& aba,
                          const QString& foco) {
    return RecusaTipoComissao{mensagem, tipo, aba, foco};
}

} // namespace

// One posting row: the code edit, the code field (the lookup key), the stored column, the conditions
// when typed and when not (empty: always checked as typed), the refusal and whether it changes tab.
struct ValidacaoTipoComissao::Especie {
    // Does three jobs: its text tells whether a code was typed, its lock whether the row may be
    // refused, and it receives the focus on refusal.
    QString edit;
    QString campoCodigo;
    QString coluna;
    QString condicaoDigitada;
    QString condicaoVazia;
    QString erro;
    // True sends the user to the parameters page; false leaves the page name of the refusal empty.
    bool aba;
};

// The order matters. The description comes first so that a type without one costs no lookup, and
// antecipaBuscas must run before the steps that call busca to save them single lookups.
// especieTituloCliente must precede boletoCliente, which reads the column it writes.
std::optional<RecusaTipoComissao> ValidacaoTipoComissao::valida() {
    if (auto r = descricao()) return r;
    antecipaBuscas();
    especieTituloCliente();
    if (auto r = boletoCliente()) return r;
    if (auto r = especiesLancamento()) return r;
    if (auto r = contaGrafica()) return r;
    if (auto r = estornoGnre()) return r;
    if (auto r = formaPagamento()) return r;
    return aliquotaSobrePreco();
}

// Null reads as 0, so an unset flag is off and an unset percentage is zero.
double ValidacaoTipoComissao::numero(const QString& campo) const {
    const Variant v = m_registro.valor(campo);
    return v.isNull() ? 0.0 : v.asFloat();
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::descricao() {
    if (!m_registro.valor(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) return std::nullopt;
    return recusa(QStringLiteral("A Descrição para o tipo de comissão deve ser informada.!"),
                  TMsgDlgType::mtWarning, {}, QStringLiteral("DBEdit2"));
}

void ValidacaoTipoComissao::antecipaBuscas() {
    // Without a batch function nothing is prepared and busca makes each lookup singly, with the
    // same checks.
    if (!m_buscas) return;
    QList<PedidoDeBusca> pedidos;
    // The requests come from the same builders the later steps use; otherwise their keys would not
    // match and the prepared answers would go unused. At most twelve are gathered: the title kind,
    // eight posting kinds, two for the graphic account and the GNRE reversal.
    if (auto titulo = pedidoTituloCliente(m_registro.valor(QStringLiteral("CODIGO_ESPECIE"))))
        pedidos << *titulo;
    for (const Especie& e : especiesDeLancamento())
        pedidos << pedidoDaEspecie(e);
    if (const Variant conta = m_registro.valor(QStringLiteral("CODIGO_ESPECIE_CONTA_GRAFICA"));
        !conta.isNull())
        pedidos << pedidoOperacaoConta(conta) << pedidoSequencialConta(conta);
    pedidos << pedidoDaEspecie(especieEstornoGnre());
    const QList<Variant> valores = m_buscas(pedidos);
    // Answers are paired with requests by position. If fewer come back, the remaining requests are
    // left to single lookups. Two kinds with the same code and condition share one entry.
    for (qsizetype i = 0; i < pedidos.size() && i < valores.size(); ++i)
        m_antecipadas.insert(chaveDaBusca(pedidos[i]), valores[i]);
}

Variant ValidacaoTipoComissao::busca(const PedidoDeBusca& p) {
    const auto antecipada = m_antecipadas.constFind(chaveDaBusca(p));
    // A prepared null is an answer too: it means nothing was found, and the lookup is not
    // repeated.
    if (antecipada != m_antecipadas.constEnd()) return *antecipada;
    return m_busca(p.tabela, p.campoRetorno, p.campoChave, p.condicao, p.valorChave);
}

// Always overwrites the column, with null when there is no code or no match, so an old key does
// not outlive its code. It refuses nothing itself; a missing key matters only to boletoCliente.
void ValidacaoTipoComissao::especieTituloCliente() {
    Variant sequencial;
    if (auto pedido = pedidoTituloCliente(m_registro.valor(QStringLiteral("CODIGO_ESPECIE"))))
        sequencial = busca(*pedido);
    m_registro.define(QStringLiteral("SEQ_ESPECIE_TIT_MARCHANT"), sequencial);
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::boletoCliente() {
    if (numero(QStringLiteral("EMITE_BOLETO_NOTA")) != 1) return std::nullopt;
    QString faltam;
    // Adds a field's name when its value is null. The first missing field uses the wording without
    // a separator, later ones the wording that starts with one.
    auto junta = [&](const QString& campo, const QString& primeiro, const QString& seguinte) {
        if (m_registro.valor(campo).isNull()) faltam += faltam.isEmpty() ? primeiro : seguinte;
    };
    junta(QStringLiteral("CODIGO_EMPRESA_TIT_MARCHANT"), QStringLiteral("Empresa do título"),
          QStringLiteral("Empresa do título"));
    junta(QStringLiteral("CODIGO_EMP_LOCAL_TIT_MARCHANT"), QStringLiteral("Empresa local do título"),
          QStringLiteral(", Empresa local do título"));
    junta(QStringLiteral("SEQ_ESPECIE_COBRANCA_MARCHANT"), QStringLiteral("Espécie Cobrança"),
          QStringLiteral(", Espécie Cobrança"));
    // Closes the agent's group before the client's kind is added. With the local company and the
    // client's kind missing, the list reads "Empresa local do título para o título do agente e
    // Espécie do Título do cliente"; with only the client's kind missing, the agent is not
    // mentioned.
    if (!faltam.isEmpty()) faltam += QStringLiteral(" para o título do agente");
    junta(QStringLiteral("SEQ_ESPECIE_TIT_MARCHANT"), QStringLiteral("Espécie Título do cliente"),
          QStringLiteral(" e Espécie do Título do cliente"));
    if (faltam.isEmpty()) return std::nullopt;
    return recusa(
        QStringLiteral("Os seguinte(s) campo(s): ") + faltam +
            QStringLiteral(" que se encontram na aba Finenceiro, devem ser informados quando parametro "
                           "Gera Boleto Para Cliente estiver selecionado!"),
        TMsgDlgType::mtInformation, kFinanceiro, QStringLiteral("CBGeraBoletoCliente"));
}

// The kind's lookup: by the code typed, or the kind of code 0 when the edit is empty and may be.
PedidoDeBusca ValidacaoTipoComissao::pedidoDaEspecie(const Especie& e) const {
    // For the fixed kind, an edit holding 12 looks for code 12 among the visible credit kinds,
    // while an empty edit looks for code 0 among all credit kinds.
    const bool digitado = e.condicaoVazia.isEmpty() || !m_registro.textoDoControle(e.edit).isEmpty();
    if (!digitado) return {kEspecieComissao, kSequencial, kCodigo, e.condicaoVazia, Variant(0.0)};
    const Variant codigo = m_registro.valor(e.campoCodigo);
    // Reached with no code when the kind has no condition for an empty edit, as for the payment
    // kind. It then looks for code 0 under the typed condition, and can be refused.
    const Variant chave = codigo.isNull() || codigo.asString().isEmpty() ? Variant(0.0) : codigo;
    return {kEspecieComissao, kSequencial, kCodigo, e.condicaoDigitada, chave};
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::converte(const Especie& e) {
    // Must stay the same test as in pedidoDaEspecie, since it decides how the answer of that
    // request is treated.
    const bool digitado = e.condicaoVazia.isEmpty() || !m_registro.textoDoControle(e.edit).isEmpty();
    const Variant sequencial = busca(pedidoDaEspecie(e));
    // An empty edit is never refused: the key of code 0 is stored, or null when no such kind
    // exists.
    if (!digitado) {
        m_registro.define(e.coluna, sequencial);
        return std::nullopt;
    }
    if (!sequencial.isNull()) {
        m_registro.define(e.coluna, sequencial);
        return std::nullopt;
    }
    // A kind stored in a row the window locks stays as it is.
    if (!podeRecusar({e.edit}, {e.campoCodigo})) return std::nullopt;
    return recusa(e.erro, TMsgDlgType::mtError, e.aba ? kParametros : QString(), e.edit);
}

// Both the batch and the conversion walk this list, so a row added here is prepared and checked
// alike, and its position sets which refusal is shown first. The payment row alone has no
// condition for an empty edit, which makes the kind mandatory. The row for prices below the table
// asks for a debit kind without requiring visibility, hence its own message.
QList<ValidacaoTipoComissao::Especie> ValidacaoTipoComissao::especiesDeLancamento() {
    return {
        {"DBEdit1", "CODIGO_ESPECIE_COMISSAO", "SEQUENCIAL_ESPECIE_COMISSAO", kCreditoVisivel, kCredito,
         semVisibilidade("Fixa"), false},
        {"DBEdit10", "CODIGO_ESPECIE_VARIAVEL", "ESPECIE_COMISSAO_VARIAVEL", kCreditoVisivel, kCredito,
         semVisibilidade("Variável"), false},
        {"DBEdit7", "CODIGO_ESPECIE_PAGAMENTO", "ESPECIE_COMISSAO_PAGAMENTO", kDebitoVisivel, QString(),
         semVisibilidade("de Pagamento (Fechamento)"), true},
        {"DBEdit11", "CODIGO_ESPECIE_DEVOLUCAO", "ESPECIE_COMISSAO_DEVOLUCAO", kDebitoVisivel, kDebito,
         semVisibilidade("de Devolução/Descontos"), false},
        {"DBEdit13", "CODIGO_ESPECIE_ESTORNO", "ESPECIE_ESTORNO_LIQUIDACAO", kDebitoVisivel, kDebito,
         semVisibilidade("de Estorno Comissão"), true},
        {"DBEdit_ConversaoTitulos", "CODIGO_CONVERSAO_TITULOS", "ESPECIE_COMISSAO_CONVERSAO", kDebitoVisivel,
         kDebito, semVisibilidade("de Estorno Conversão de Títulos"), true},
        {"DBEdit16", "CODIGO_ESPECIE_ESTORNO_DEBITO", "ESPECIE_ESTORNO_DEBITO", kCreditoVisivel, kCredito,
         semVisibilidade("de Estorno Devolução/Descontos"), false},
        {"DBEdit12", "CD_ESPECIE_PRECO_ABAIXO_TABELA", "ESPECIE_PRECO_ABAIXO_TABELA",
         QStringLiteral("operacao = 'D' "), kDebito,
         QStringLiteral(
             "Espécie de Comissão de Preço Abaixo Tabela não encontrada ou não possui operação de débito "
             "para a comissão sobre vendas!"),
         false},
    };
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::especiesLancamento() {
    // Rows before the refused one have already had their keys written to the record.
    for (const Especie& e : especiesDeLancamento())
        if (auto r = converte(e)) return r;
    return std::nullopt;
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::contaGrafica() {
    const QString coluna = QStringLiteral("ESPECIE_CONTA_GRAFICA");
    const Variant codigo = m_registro.valor(QStringLiteral("CODIGO_ESPECIE_CONTA_GRAFICA"));
    // The code field decides here, not the edit's text, and no default kind takes its place: no
    // code clears the column.
    if (codigo.isNull()) {
        m_registro.define(coluna, Variant());
        return std::nullopt;
    }
    // The operation is asked without a condition so that an unknown code and a kind of another
    // operation get different messages. Neither refusal consults podeRecusar, so they also apply
    // to a locked row.
    const Variant operacao = busca(pedidoOperacaoConta(codigo));
    const QString foco = QStringLiteral("DBEdit17");
    if (operacao.isNull())
        return recusa(
            QStringLiteral("Espécie de Comissão Conta Gráfica (Demonstrativo) não Cadastrada no Sistema!"),
            TMsgDlgType::mtError, {}, foco);
    if (operacao.asString() != QLatin1String("M"))
        return recusa(QStringLiteral("Conta Gráfica informada não é da espécie Demonstrativo! "),
                      TMsgDlgType::mtError, {}, foco);
    m_registro.define(coluna, busca(pedidoSequencialConta(codigo)));
    return std::nullopt;
}

// Kept out of the posting list because it is checked after the graphic account, though by the same
// conversion. An empty edit falls back to code 0 among the debit kinds.
ValidacaoTipoComissao::Especie ValidacaoTipoComissao::especieEstornoGnre() {
    return {"dbeEstornoGNRE",
            "CODIGO_ESPECIE_DEV_GNRE",
            "ESPECIE_COMISSAO_DEB_GNRE",
            kDebitoVisivel,
            kDebito,
            semVisibilidade("de Estorno de GNRE"),
            false};
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::estornoGnre() {
    return converte(especieEstornoGnre());
}

// Both ends are allowed: 0 and 100 give no text, 100.5 gives "Excede 100%" and -1 gives "Menor
// 0%".
std::optional<QString> ValidacaoTipoComissao::percentualForaDaFaixa(const QString& parcela,
                                                                    double percentual) {
    if (percentual > 100)
        return QStringLiteral("Porcentagem sobre ") + parcela + QStringLiteral(" Excede 100%");
    if (percentual < 0) return QStringLiteral("Porcentagem sobre ") + parcela + QStringLiteral(" Menor 0%");
    return std::nullopt;
}

// One unlocked control or one changed field is enough to allow a refusal. When all the controls
// are locked and all the fields still hold their original values, the row is let through, since
// the user could not correct it in this window.
bool ValidacaoTipoComissao::podeRecusar(const QStringList& controles, const QStringList& campos) const {
    for (const QString& controle : controles)
        if (!m_registro.controleTravado(controle)) return true;
    for (const QString& campo : campos)
        if (!mesmoValor(m_registro.valor(campo), m_registro.valorOriginal(campo))) return true;
    return false;
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::formaPagamento() {
    // A share outside 0..100 would be stored although the leaving-the-edit message warned about it.
    const double faturamento = numero(QStringLiteral("FATURAMENTO"));
    const double liquidacao = numero(QStringLiteral("LIQUIDACAO"));
    // The range and the right to refuse are both required: a stored 120 in a locked, unchanged
    // edit passes, the same 120 just typed is refused.
    if (auto texto = percentualForaDaFaixa(QStringLiteral("Faturamento"), faturamento);
        texto && podeRecusar({"DBEdit5"}, {"FATURAMENTO"}))
        return recusa(*texto, TMsgDlgType::mtError, kParametros, QStringLiteral("DBEdit5"));
    if (auto texto = percentualForaDaFaixa(QStringLiteral("Liquidação"), liquidacao);
        texto && podeRecusar({"DBEdit6"}, {"LIQUIDACAO"}))
        return recusa(*texto, TMsgDlgType::mtError, kParametros, QStringLiteral("DBEdit6"));
    // Null shares count as zero, so a type with neither share filled in is refused, while 0 and
    // 100 pass. Either edit being unlocked, or either value changed, is enough to refuse.
    if (faturamento == 0 && liquidacao == 0 &&
        podeRecusar({"DBEdit5", "DBEdit6"}, {"FATURAMENTO", "LIQUIDACAO"}))
        return recusa(QStringLiteral("Informe as parametrizações no grupo \"Forma de Pagamento\" na aba "
                                     "\"Parâmetros\".! "),
                      TMsgDlgType::mtWarning, kParametros, QStringLiteral("DBEdit5"));
    return std::nullopt;
}

std::optional<RecusaTipoComissao> ValidacaoTipoComissao::aliquotaSobrePreco() {
    if (numero(QStringLiteral("APLICAR_ALIQUOTA_SOBRE_PRECO")) != 1) return std::nullopt;
    // Asked once for the flag and the rate together, ahead of the limits, so a locked and
    // unchanged pair skips all three refusals below.
    if (!podeRecusar({"DBCHK_AliquotaSobrePreco", "DBEDT_AliquotaPreco"},
                     {"APLICAR_ALIQUOTA_SOBRE_PRECO", "ALIQUOTA_SOBREPRECO"}))
        return std::nullopt;
    const double aliquota = numero(QStringLiteral("ALIQUOTA_SOBREPRECO"));
    if (aliquota > 100)
        return recusa(QStringLiteral("Porcentagem de Aliquota Sobre Preço Excede 100%.!"),
                      TMsgDlgType::mtError, {}, {});
    if (aliquota < 0)
        return recusa(QStringLiteral("Porcentagem de Aliquota Sobre Preço Menor 0%."), TMsgDlgType::mtError,
                      {}, {});
    // With the flag on, the rate must be above 0 and at most 100. A null rate reads as 0 and ends
    // here, in the one refusal of this step that names a page and an edit to go to.
    if (aliquota == 0)
        return recusa(
            QStringLiteral("Por favor informe um percentual de Aliquota Sobre Preço maior que zero .!"),
            TMsgDlgType::mtWarning, kParametros, QStringLiteral("DBEDT_AliquotaPreco"));
    return std::nullopt;
}
