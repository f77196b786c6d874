// The checks of a volume band before it is posted: the values in their order, with the limits in the
// user's number format, and the rule that a type's bands are all tied to indicators or all free of them.
#include "commission/ValidacaoFaixaVolume.h"

#include "core/FormatSettings.h"

#include <gtest/gtest.h>

using talvo::Variant;

namespace {

// The expected messages spell amounts as 5,00, so each test runs with fixed separators whatever
// the defaults were before it.
class FaixaVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before the two assignments below: defaults() hands back the
        // shared settings themselves, and TearDown writes this copy back so that later tests in
        // the same process see them unchanged.
        saved = talvo::FormatSettings::defaults();
        talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
        // A grouping sign is set on purpose. With it in place, the expected 1234567,50 shows that
        // the limits are written without grouping, not that no sign was available.
        talvo::FormatSettings::defaults().thousandSeparator = QLatin1Char('.');
    }
    void TearDown() override { talvo::FormatSettings::defaults() = saved; }
    talvo::FormatSettings saved;
};

// Builds a band that is complete but for what the caller leaves null: the base defaults to "P" and
// the indicator to none, so a case spells out just the values it is about. The word final is a
// keyword only in certain positions in C++, so it is legal as a parameter name.
FaixaVolume faixa(Variant inicial, Variant final, Variant aliquota, Variant base = Variant("P"),
                  Variant meta = Variant()) {
    return FaixaVolume{inicial, final, aliquota, base, meta, Variant()};
}

} // namespace

// The first case lacks start, end and rate at once and expects the start message alone, which is
// what pins the order. The refused cases after it break one rule each.
TEST_F(FaixaVolumeTest, ValuesAreCheckedInOrder) {
    struct Caso {
        const char* nome;
        FaixaVolume faixa;
        // No value means that the band passes.
        std::optional<QString> mensagem;
    };
    // The end is named before the start: start 10 and end 5 give [5,00] first and [10,00] second,
    // each with two decimals.
    const QString menor = "Atenção! A Faixa Final [5,00] não pode ser Menor que a Faixa Inicial [10,00].";
    // Expected for a rate of 1000, while 999 passes, so the bound lies above 999 and no higher
    // than 1000.
    const QString maior4 =
        "Atenção! Porcentagem de Alíquota Comissão é maior que 4 digitos. Por favor verifique!";
    // Zero counts as a value and null or blanks as a missing one: a start of 0 and a rate of 0 are
    // accepted, while a start of two spaces is refused like a null start.
    const Caso casos[] = {
        {"no start, also no end", faixa(Variant(), Variant(), Variant()),
         "Atenção! É obrigatório informar a Faixa Inicial."},
        {"blank start text", faixa(Variant("  "), Variant(5.0), Variant(1.0)),
         "Atenção! É obrigatório informar a Faixa Inicial."},
        {"no end", faixa(Variant(0.0), Variant(), Variant(1.0)),
         "Atenção! É obrigatório informar a Faixa Final."},
        {"start above end, comma decimals", faixa(Variant(10.0), Variant(5.0), Variant(1.0)), menor},
        {"start equal to end", faixa(Variant(5.0), Variant(5.0), Variant(1.0)),
         "Atenção! A Faixa Final [5,00] não pode ser Igual a Faixa Inicial [5,00]."},
        {"no grouping in the limits", faixa(Variant(1234567.5), Variant(1234567.5), Variant(1.0)),
         "Atenção! A Faixa Final [1234567,50] não pode ser Igual a Faixa Inicial [1234567,50]."},
        {"no rate", faixa(Variant(0.0), Variant(5.0), Variant()),
         "Atenção! É obrigatório informar o \"Aliquota Comissão\"."},
        {"no base", faixa(Variant(0.0), Variant(5.0), Variant(1.0), Variant()),
         "Atenção! É obrigatório informar a Base Cálculo."},
        {"rate 1000", faixa(Variant(0.0), Variant(5.0), Variant(1000.0)), maior4},
        {"rate 999 passes", faixa(Variant(0.0), Variant(5.0), Variant(999.0)), std::nullopt},
        {"rate 0 passes", faixa(Variant(0.0), Variant(5.0), Variant(0.0)), std::nullopt},
        {"negative rate", faixa(Variant(0.0), Variant(5.0), Variant(-0.01)),
         "Atenção! Porcentagem de Alíquota Comissão não pode ser Menor que 0(zero)%. Por favor verifique!"},
    };
    // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the streamed name
    // tells which one failed.
    for (const Caso& c : casos)
        EXPECT_EQ(ValidacaoFaixaVolume::validaValores(c.faixa), c.mensagem) << c.nome;
}

// The band being edited is left out, and every other stored band counts, in whatever order they are read.
TEST_F(FaixaVolumeTest, TheOtherStoredBandsDecideWhetherAnIndicatorIsRequired) {
    const QString com =
        "Atenção! Não é permitido informar registro com \"Indicador Comercial\" quando existe "
        "registro sem \"Indicador Comercial\" informado.";
    const QString sem =
        "Atenção! Não é permitido informar registro sem \"Indicador Comercial\" quando existe "
        "registro com \"Indicador Comercial\" informado.";
    // A stored band is its key followed by its indicator; a null indicator makes it free. So
    // ligada1 is key 1 tied to indicator 2.
    const FaixaGravada livre1{Variant(1), Variant()};
    const FaixaGravada livre2{Variant(2), Variant()};
    const FaixaGravada ligada1{Variant(1), Variant(2)};
    const FaixaGravada ligada3{Variant(3), Variant(3)};
    struct Caso {
        const char* nome;
        QList<FaixaGravada> gravadas;
        Variant id; // the band's own key (a new band's is not stored yet)
        Variant meta;
        std::optional<QString> mensagem;
    };
    // Stored keys are integers while most edited keys are doubles, so 1.0 has to match key 1.
    // Otherwise "the only band gains an indicator" would count the band itself as a free one and
    // be refused. In the last case key 3 is left out, two free bands remain, and a band without an
    // indicator fits them.
    const Caso casos[] = {
        {"first band of the type, with an indicator", {}, Variant(9.0), Variant(2.0), std::nullopt},
        {"first band of the type, without", {}, Variant(9.0), Variant(), std::nullopt},
        {"stored free, new tied", {livre1, livre2}, Variant(9.0), Variant(2.0), com},
        {"stored tied, new free", {ligada1, ligada3}, Variant(9.0), Variant(), sem},
        {"stored tied to another indicator", {ligada1}, Variant(9.0), Variant(3.0), std::nullopt},
        {"stored free, new free", {livre1}, Variant(9.0), Variant(), std::nullopt},
        {"the only band gains an indicator", {livre1}, Variant(1.0), Variant(2.0), std::nullopt},
        {"the only band loses its indicator", {ligada1}, Variant(1), Variant(), std::nullopt},
        {"one of two free bands gains one", {livre1, livre2}, Variant(1.0), Variant(2.0), com},
        {"mixed, tied band read first", {ligada3, livre2}, Variant(9.0), Variant(2.0), com},
        {"mixed, free band read first", {livre2, ligada3}, Variant(9.0), Variant(), sem},
        {"mixed, the odd band is mended", {ligada3, livre1, livre2}, Variant(3.0), Variant(), std::nullopt},
    };
    for (const Caso& c : casos) {
        int perguntas = 0;
        // The values are valid, so the result depends on the indicator alone.
        FaixaVolume f = faixa(Variant(0.0), Variant(5.0), Variant(1.0), Variant("P"), c.meta);
        f.idComissaoVariavelVolume = c.id;
        const auto r = ValidacaoFaixaVolume::valida(f, [&] {
            ++perguntas;
            return c.gravadas;
        });
        EXPECT_EQ(r, c.mensagem) << c.nome;
        // One reading per validation, even when the list is empty or mixed.
        EXPECT_EQ(perguntas, 1) << c.nome;
    }

    // A band refused on its values does not read the stored bands.
    int perguntas = 0;
    // Start equals end. Any message will do here, since its text is checked in the first test.
    EXPECT_TRUE(ValidacaoFaixaVolume::valida(faixa(Variant(5.0), Variant(5.0), Variant(1.0)), [&] {
        ++perguntas;
        return QList<FaixaGravada>{livre1};
    }));
    EXPECT_EQ(perguntas, 0);
}

// A code other than P, V or Q, the empty one included, gives no value instead of an empty
// description.
TEST_F(FaixaVolumeTest, BaseDescriptions) {
    EXPECT_EQ(ValidacaoFaixaVolume::descricaoBase("P"), "Sobre Peso Vendido");
    EXPECT_EQ(ValidacaoFaixaVolume::descricaoBase("V"), "Sobre Valor Vendido");
    EXPECT_EQ(ValidacaoFaixaVolume::descricaoBase("Q"), "Sobre Quantidade Vendida");
    EXPECT_EQ(ValidacaoFaixaVolume::descricaoBase("X"), std::nullopt);
    EXPECT_EQ(ValidacaoFaixaVolume::descricaoBase(""), std::nullopt);
}
