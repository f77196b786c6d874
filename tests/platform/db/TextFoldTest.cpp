#include "DbFixture.h"

#include "db/TextFold.h"

using namespace talvo;
using namespace talvo::db;

namespace {

struct FoldCase {
    const char* typed;
    const char* folded;
};

const FoldCase kFoldCases[] = {
    {"são paulo", "SAO PAULO"},
    {"Grande São Paulo", "GRANDE SAO PAULO"},
    {"PAULO", "PAULO"},
    {"AÇÕES e ações", "ACOES E ACOES"},
    {"Frigorífico Pé-de-Boi Ltda.", "FRIGORIFICO PE-DE-BOI LTDA."},
    {"ÀÁÂÃÄÅ àáâãäå", "AAAAAA AAAAAA"},
    {"ÈÉÊË èéêë ÌÍÎÏ ìíîï", "EEEE EEEE IIII IIII"},
    {"ÒÓÔÕÖ òóôõö ÙÚÛÜ ùúûü", "OOOOO OOOOO UUUU UUUU"},
    {"Ç ç Ñ ñ Ý ý ÿ", "C C N N Y Y Y"},
    // Wildcards, digits and punctuation of a search pattern stay as they are.
    {"%sãO%", "%SAO%"},
    {"_x 10,5% (a)", "_X 10,5% (A)"},
};

class TextFoldValues : public DbFixture,
                       public ::testing::WithParamInterface<std::tuple<Connection::Engine, FoldCase>> {
protected:
    Connection::Engine engine() const override { return std::get<0>(GetParam()); }
};

} // namespace

// The library's folding and the engine's SQL function agree, on a bound value.
TEST_P(TextFoldValues, FoldsAccentsAndCaseAsTheLibraryDoes) {
    const FoldCase& c = std::get<1>(GetParam());
    const QString typed = QString::fromUtf8(c.typed);
    EXPECT_EQ(TextFold::fold(typed), QString::fromUtf8(c.folded));
    EXPECT_EQ(firstRow(QStringLiteral("select talvo_fold(:1) from dual"), {{QStringLiteral("1"), typed}}),
              QString::fromUtf8(c.folded));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFoldValues,
                         ::testing::Combine(bothEngines(), ::testing::ValuesIn(kFoldCases)), engineAndIndex);

class TextFoldSearch : public OnBothEngines {};

// A name compared folded on both sides is found whatever the case and accents on either side; a null
// stays null and a number folds to the text Oracle writes for it.
TEST_P(TextFoldSearch, FindsANameWhateverTheCaseAndAccents) {
    const QString sql = QStringLiteral("select count(*) from talvo_fin.especie_comissao "
                                       "where talvo_fold(nome) like talvo_fold(:1)");
    for (const char* typed : {"%GRAFICA%", "%gráfica%", "%Conta Grafica", "COMISSÃO%", "%comissao fixa%"})
        EXPECT_EQ(conn->selectValue(sql, {{QStringLiteral("1"), QString::fromUtf8(typed)}}).asInteger(), 1)
            << typed;
    EXPECT_EQ(conn->selectValue(sql, {{QStringLiteral("1"), QStringLiteral("%GRAFICO%")}}).asInteger(), 0);
    EXPECT_EQ(firstRow(QStringLiteral("select talvo_fold(codigo_especie), talvo_fold(NULL) from "
                                      "talvo_fin.especie_comissao where sequencial_especie_comissao = 1")),
              QStringLiteral("101|<null>"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TextFoldSearch, bothEngines(),
                         [](const auto& info) { return engineName(info.param); });
