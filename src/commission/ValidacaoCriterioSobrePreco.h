#pragma once

#include "commission/RegistroCriterio.h"

// Before an over-price criterion is posted: the typed line and payment condition become the keys the row
// stores; an empty code stores null, a code that matches nothing is refused.
class ValidacaoCriterioSobrePreco {
public:
    ValidacaoCriterioSobrePreco(RegistroCriterio& registro, BuscaDeCampo busca)
        : m_registro(registro), m_busca(std::move(busca)) {}

    std::optional<RecusaCriterio> valida();

private:
    RegistroCriterio& m_registro;
    BuscaDeCampo m_busca;
};
