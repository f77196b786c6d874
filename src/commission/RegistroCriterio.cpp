/*
 * Supplies the number and blank tests of a row and turns a typed code into its stored key through
 * the row's valor and define. A refused code leaves the key field as it was, since define runs
 * only for an empty code or a match.
 */
#include "commission/RegistroCriterio.h"

using talvo::Variant;

double RegistroCriterio::numero(const QString& campo) const {
    const Variant v = valor(campo);
    return v.isNull() ? 0.0 : v.asFloat();
}

bool RegistroCriterio::informado(const QString& campo) const {
    const Variant v = valor(campo);
    return !v.isNull() && !v.asString().trimmed().isEmpty();
}

std::optional<RecusaCriterio> traduzCodigo(RegistroCriterio& registro, const BuscaDeCampo& busca,
                                           const CodigoDigitado& codigo) {
    if (!registro.informado(codigo.campoCodigo)) {
        registro.define(codigo.campoChave, Variant());
        return std::nullopt;
    }
    const Variant chave =
        busca(codigo.tabela, codigo.coluna, codigo.chave, QString(), registro.valor(codigo.campoCodigo));
    if (chave.isNull())
        return RecusaCriterio{codigo.mensagem, talvo::vcl::TMsgDlgType::mtError, QStringLiteral("Atenção"),
                              codigo.foco};
    registro.define(codigo.campoChave, chave);
    return std::nullopt;
}
