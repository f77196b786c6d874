/*
 * Checks a tax deduction row in three steps, tax type, commission kind and withholding code, and
 * stops at the first refusal. The tax type is only verified, while the other two steps also write
 * the key they find into the row. A refusal at the withholding code therefore comes after the
 * kind's key may have been replaced.
 */
#include "commission/ValidacaoImposto.h"

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

std::optional<RecusaCriterio> ValidacaoImposto::valida() {
    if (auto r = tipoImposto()) return r;
    if (auto r = especie()) return r;
    return retencao();
}

std::optional<RecusaCriterio> ValidacaoImposto::tipoImposto() {
    const QString campo = QStringLiteral("CODIGO_TIPO_IMPOSTO");
    // The description is fetched only to learn whether the tax type exists; its text is dropped. A
    // missing code is refused without a lookup.
    if (m_registro.informado(campo) &&
        !m_busca(QStringLiteral("talvo_fis.tipo_imposto"), QStringLiteral("descricao"),
                 QStringLiteral("codigo_tipo_imposto"), QString(), Variant(m_registro.numero(campo)))
             .isNull())
        return std::nullopt;
    return RecusaCriterio{QStringLiteral("Tipo de Imposto não cadastrado no Sistema!"),
                          TMsgDlgType::mtWarning, QString(), QStringLiteral("DBEdit1")};
}

std::optional<RecusaCriterio> ValidacaoImposto::especie() {
    const QString codigo = QStringLiteral("CODIGO_ESPECIE");
    const QString sequencial = QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO");
    if (m_registro.informado(codigo)) {
        const Variant chave = m_busca(QStringLiteral("talvo_fin.especie_comissao"), sequencial.toLower(),
                                      QStringLiteral("codigo_especie"), QString(), m_registro.valor(codigo));
        // The test after this one looks at the row's key, not at the lookup. If the row holds key
        // 8 and the typed code matches nothing, 8 stays and passes; with no key in the row it is
        // refused.
        if (!chave.isNull()) m_registro.define(sequencial, chave);
        if (!m_registro.valor(sequencial).isNull()) return std::nullopt;
    }
    return RecusaCriterio{QStringLiteral("Espécie de Comissão inválida!"), TMsgDlgType::mtWarning, QString(),
                          QStringLiteral("DBEdit2")};
}

std::optional<RecusaCriterio> ValidacaoImposto::retencao() {
    const QString codigo = QStringLiteral("CODIGO_RETENCAO");
    const QString chave = QStringLiteral("ID_TIPO_RETENCAO_IRRF");
    if (!m_registro.informado(codigo)) {
        // Without this the row would keep the key of the code that was cleared.
        m_registro.define(chave, Variant());
        return std::nullopt;
    }
    const Variant id = m_busca(QStringLiteral("talvo_fis.tipo_retencao_irrf"), chave.toLower(),
                               QStringLiteral("codigo_retencao"), QString(), m_registro.valor(codigo));
    // Refusing before the key is written leaves the row's previous key untouched.
    if (id.isNull())
        return RecusaCriterio{QStringLiteral("Código de Retenção não cadastrado no Sistema!"),
                              TMsgDlgType::mtWarning, QString(), QStringLiteral("DBEdit3")};
    m_registro.define(chave, id);
    return std::nullopt;
}
