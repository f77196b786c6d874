/*
 * Runs the two code translations of an over-price criterion in turn, the line first and the
 * payment condition second, through the same traduzCodigo and the same row and lookup. The first
 * refusal ends the check, so the condition is not translated while the line is refused.
 */
#include "commission/ValidacaoCriterioSobrePreco.h"

std::optional<RecusaCriterio> ValidacaoCriterioSobrePreco::valida() {
    const CodigoDigitado linha{QStringLiteral("talvo_ven.linha"),
                               QStringLiteral("sequencial_linha"),
                               QStringLiteral("codigo_linha"),
                               QStringLiteral("CODIGO_LINHA"),
                               QStringLiteral("SEQUENCIAL_LINHA"),
                               QStringLiteral("ATENÇÃO! Linha não encontrada! Por favor verifique!"),
                               QStringLiteral("DBEdit1")};
    if (auto r = traduzCodigo(m_registro, m_busca, linha)) return r;
    const CodigoDigitado condicao{
        QStringLiteral("talvo_ven.condicao_pagamento"),
        QStringLiteral("sequencial_condicao_pagamento"),
        QStringLiteral("codigo_condicao_pagamento"),
        QStringLiteral("CODIGO_CONDICAO_PAGAMENTO"),
        QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
        QStringLiteral("ATENÇÃO! Condição de Pagamento não encontrada! Por favor verifique!"),
        QStringLiteral("DBEdit2")};
    // The last step's answer is the answer of the whole check: nothing here means both codes
    // passed.
    return traduzCodigo(m_registro, m_busca, condicao);
}
