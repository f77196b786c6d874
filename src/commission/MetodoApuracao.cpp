/*
 * Converts between combo positions and stored letters through one table, and derives from a
 * position what the detail window shows. The table must keep the order of the Indice enum, because
 * letra indexes it directly while para compares with the enum.
 */
#include "commission/MetodoApuracao.h"

namespace {

struct Metodo {
    const char* item;
    char letra;
};

// Combo order; the letters are what COMPOSICAO stores.
constexpr Metodo kMetodos[] = {
    {"Padrão", 'S'},
    {"Sobre Preço", 'O'},
    {"Repasse", 'R'},
    {"Margem", 'M'},
    {"Porcentagem do Sobre Preço", 'P'},
    {"Variável", 'V'},
    {"Volume Recebido Período", 'L'},
};
constexpr int kQuantos = int(std::size(kMetodos));

} // namespace

QStringList MetodoApuracao::itens() {
    QStringList result;
    for (const Metodo& m : kMetodos)
        result << QString::fromUtf8(m.item);
    return result;
}

QString MetodoApuracao::letra(int indice) {
    if (indice < 0 || indice >= kQuantos) return {};
    return QString(QLatin1Char(kMetodos[indice].letra));
}

int MetodoApuracao::indice(const QString& letra) {
    for (int i = 0; i < kQuantos; ++i)
        if (letra == QLatin1Char(kMetodos[i].letra)) return i;
    return -1;
}

// Position 4 (PorcentagemSobrePreco) sets criteriosSobrePreco, painelSobrePreco and
// flagSobrePrecoForcada; -1 matches no method and leaves every flag false. comissaoPorVolume must
// be set before the two flags that read it.
AbasDoMetodo AbasDoMetodo::para(int i) {
    using M = MetodoApuracao;
    AbasDoMetodo a;
    a.comissaoFixa = i == M::Padrao;
    a.criteriosSobrePreco = i == M::SobrePreco || i == M::PorcentagemSobrePreco;
    a.financeiro = i == M::Repasse;
    a.criteriosMargem = i == M::Margem;
    a.comissaoPorVolume = i == M::Variavel || i == M::VolumeRecebido;
    a.painelSobrePreco = i == M::PorcentagemSobrePreco || a.comissaoPorVolume;
    a.flagSobrePrecoForcada = i == M::PorcentagemSobrePreco;
    a.taxaSobrePrecoBloqueada = a.comissaoPorVolume;
    return a;
}
