#pragma once

#include "commission/RegistroCriterio.h"

// Before a tax deduction row is posted: the typed commission kind and withholding codes become the keys
// the row stores. A row without a known tax type or without a commission kind is refused, since the
// window's list joins both and would hide it for good. A cleared withholding code stores null and one
// that matches nothing is refused; a kind code that matches nothing keeps the key the row had.
class ValidacaoImposto {
public:
    ValidacaoImposto(RegistroCriterio& registro, BuscaDeCampo busca)
        : m_registro(registro), m_busca(std::move(busca)) {}

    std::optional<RecusaCriterio> valida();

private:
    std::optional<RecusaCriterio> tipoImposto();
    std::optional<RecusaCriterio> especie();
    std::optional<RecusaCriterio> retencao();

    RegistroCriterio& m_registro;
    BuscaDeCampo m_busca;
};
