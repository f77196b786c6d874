#pragma once

#include "core/Variant.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A volume band as it is about to be posted.
struct FaixaVolume {
    talvo::Variant faixaInicial;
    talvo::Variant faixaFinal;
    talvo::Variant aliquota;
    talvo::Variant baseCalculo;
    talvo::Variant idMetaVenda;
    talvo::Variant idComissaoVariavelVolume;
};

// A band of the type as stored: its key and its commercial indicator (null: none).
struct FaixaGravada {
    talvo::Variant idComissaoVariavelVolume;
    talvo::Variant idMetaVenda;
};

// The checks of a volume band before it is posted, in their order. The bands of a type are either all
// tied to commercial indicators or all free of them; the type's other stored bands decide, read through
// `gravadas` (every stored band of the type; the band itself, when stored, is left out).
class ValidacaoFaixaVolume {
public:
    using FaixasGravadas = std::function<QList<FaixaGravada>()>;

    // The refusal's text, or nothing when the band may be posted. `gravadas` is asked only once every
    // check of the values passed.
    static std::optional<QString> valida(const FaixaVolume& faixa, const FaixasGravadas& gravadas);
    // The checks of the values alone (limits, rate, base).
    static std::optional<QString> validaValores(const FaixaVolume& faixa);
    static std::optional<QString> validaIndicador(const FaixaVolume& faixa, const FaixasGravadas& gravadas);
    // The rate warnings of the band window (nothing for a rate from 0 to 999).
    static std::optional<QString> avisoAliquota(const talvo::Variant& aliquota);
    // "Sobre Peso Vendido" for "P", "Sobre Valor Vendido" for "V", "Sobre Quantidade Vendida" for "Q";
    // nothing for another code.
    static std::optional<QString> descricaoBase(const QString& codigo);
};
