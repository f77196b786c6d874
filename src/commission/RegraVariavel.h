#pragma once

#include "commission/RegistroCriterio.h"

#include <QList>

// The older variable commission rules of a type: the defaults of a new rule, the kinds of rule the
// editing window offers, and the keys the typed line and kind become before a rule is posted.
class RegraVariavel {
public:
    // One choice of the rule's kind: the stored value, its caption and the description a new rule takes.
    struct Escolha {
        QString valor;
        QString titulo;
        QString descricao;
    };
    static const QList<Escolha>& escolhas();

    // The description a rule receives when it is inserted, from its kind.
    static QString descricaoInicial(const QString& tipo);
    // Defaults of a new rule, apart from its ids.
    static void preenchePadroes(RegistroCriterio& registro);
    // The line's key (a typed line that matches nothing is refused) and the kind's key (null when none).
    static std::optional<RecusaCriterio> antesDeGravar(RegistroCriterio& registro, const BuscaDeCampo& busca);
};
