/*
 * Decides whether a volume band may be posted and words the refusal when it may not. The band's
 * own values are checked first, without reading stored data; only then are the type's other bands
 * fetched and compared for the presence of a commercial indicator. The functions hold no state and
 * the first failed check gives the text.
 */
#include "commission/ValidacaoFaixaVolume.h"

#include "core/FormatFloat.h"

using talvo::Variant;

namespace {

// A text of blanks counts as missing, just like null.
bool vazio(const Variant& v) {
    return v.isNull() || v.asString().trimmed().isEmpty();
}

// Keys are compared as numbers. A null key equals nothing, not even another null, so a band that
// has no key yet is compared with every stored band.
bool mesmaFaixa(const Variant& a, const Variant& b) {
    return !a.isNull() && !b.isNull() && a.asFloat() == b.asFloat();
}

QString limite(const Variant& v) {
    return talvo::FormatFloat(QStringLiteral("########0.00"), v.asFloat());
}

} // namespace

std::optional<QString> ValidacaoFaixaVolume::valida(const FaixaVolume& faixa,
                                                    const FaixasGravadas& gravadas) {
    if (auto r = validaValores(faixa)) return r;
    return validaIndicador(faixa, gravadas);
}

std::optional<QString> ValidacaoFaixaVolume::validaValores(const FaixaVolume& faixa) {
    if (vazio(faixa.faixaInicial)) return QStringLiteral("Atenção! É obrigatório informar a Faixa Inicial.");
    if (vazio(faixa.faixaFinal)) return QStringLiteral("Atenção! É obrigatório informar a Faixa Final.");
    // Both limits are known to be filled in by now, so a missing one gets its own message instead
    // of being compared as a number.
    const double inicial = faixa.faixaInicial.asFloat();
    const double final = faixa.faixaFinal.asFloat();
    if (inicial > final)
        return QStringLiteral("Atenção! A Faixa Final [") + limite(faixa.faixaFinal) +
               QStringLiteral("] não pode ser Menor que a Faixa Inicial [") + limite(faixa.faixaInicial) +
               QStringLiteral("].");
    // With the test above, the final limit must be strictly greater: 10 to 5 is refused as
    // smaller, 10 to 10 as equal, 10 to 10.5 goes on.
    if (inicial == final)
        return QStringLiteral("Atenção! A Faixa Final [") + limite(faixa.faixaFinal) +
               QStringLiteral("] não pode ser Igual a Faixa Inicial [") + limite(faixa.faixaInicial) +
               QStringLiteral("].");
    if (vazio(faixa.aliquota))
        return QStringLiteral("Atenção! É obrigatório informar o \"Aliquota Comissão\".");
    if (vazio(faixa.baseCalculo)) return QStringLiteral("Atenção! É obrigatório informar a Base Cálculo.");
    // The warning text of the rate serves as a refusal here.
    return avisoAliquota(faixa.aliquota);
}

std::optional<QString> ValidacaoFaixaVolume::avisoAliquota(const Variant& aliquota) {
    // A null rate counts as 0 and gives no warning; when posting, validaValores has already
    // refused it. The upper bound is inclusive: 999 passes, 999.5 does not.
    const double valor = aliquota.isNull() ? 0.0 : aliquota.asFloat();
    if (valor > 999)
        return QStringLiteral(
            "Atenção! Porcentagem de Alíquota Comissão é maior que 4 digitos. Por favor verifique!");
    if (valor < 0)
        return QStringLiteral(
            "Atenção! Porcentagem de Alíquota Comissão não pode ser Menor que 0(zero)%. Por "
            "favor verifique!");
    return std::nullopt;
}

std::optional<QString> ValidacaoFaixaVolume::validaIndicador(const FaixaVolume& faixa,
                                                             const FaixasGravadas& gravadas) {
    const bool faixaComIndicador = !vazio(faixa.idMetaVenda);
    for (const FaixaGravada& outra : gravadas()) {
        // The band's own stored version must not count, or a type's single band could never gain
        // or lose its indicator.
        if (mesmaFaixa(outra.idComissaoVariavelVolume, faixa.idComissaoVariavelVolume)) continue;
        const bool outraComIndicador = !vazio(outra.idMetaVenda);
        if (faixaComIndicador && !outraComIndicador)
            return QStringLiteral("Atenção! Não é permitido informar registro com \"Indicador Comercial\" "
                                  "quando existe registro sem \"Indicador Comercial\" informado.");
        if (!faixaComIndicador && outraComIndicador)
            return QStringLiteral("Atenção! Não é permitido informar registro sem \"Indicador Comercial\" "
                                  "quando existe registro com \"Indicador Comercial\" informado.");
    }
    return std::nullopt;
}

// The match is exact, so a lower-case "p" has no description.
std::optional<QString> ValidacaoFaixaVolume::descricaoBase(const QString& codigo) {
    if (codigo == QLatin1String("P")) return QStringLiteral("Sobre Peso Vendido");
    if (codigo == QLatin1String("V")) return QStringLiteral("Sobre Valor Vendido");
    if (codigo == QLatin1String("Q")) return QStringLiteral("Sobre Quantidade Vendida");
    return std::nullopt;
}
