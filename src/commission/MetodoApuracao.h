#pragma once

#include <QString>
#include <QStringList>

// The methods of apuration of a commission type, in the order of the detail window's combo, and what
// each one shows on the window.
class MetodoApuracao {
public:
    enum Indice { Padrao, SobrePreco, Repasse, Margem, PorcentagemSobrePreco, Variavel, VolumeRecebido };

    // The combo's items.
    static QStringList itens();
    // The letter stored in COMPOSICAO for an item; empty for no item (-1) or one outside the list.
    static QString letra(int indice);
    // The item of a stored letter; -1 for a letter outside the list.
    static int indice(const QString& letra);
};

// Which tabs and controls of the detail window a method shows ("Parâmetros" and "Impostos" always).
struct AbasDoMetodo {
    bool comissaoFixa = false; // "Comissão Fixa" and "Comissão Variável", with the global rates
    bool criteriosSobrePreco = false;
    bool financeiro = false;
    bool criteriosMargem = false;
    bool comissaoPorVolume = false;
    bool painelSobrePreco = false;
    bool flagSobrePrecoForcada = false;   // the over-price check box is disabled and its flag set
    bool taxaSobrePrecoBloqueada = false; // the over-price rate edit is disabled

    static AbasDoMetodo para(int indice);
    bool operator==(const AbasDoMetodo&) const = default;
};
