/*
 * Prints single waybills on the Dorvalha and Quelmar forms and checks the recorded page place by
 * place. LayoutTest::print() adds a waybill to the test's fixture, picks it alone and runs one
 * form; at() and expectPage() then read the first page of the latest job. Two tests compare
 * complete pages with their fonts, while others look only at the places that a given input should
 * change. The last test needs no fixture and checks the number and observation conversions on
 * their own.
 */
#include "FreightFixture.h"

#include "waybill/U_Impressao_Frete_CTRC_Dorvalha.h"
#include "waybill/U_Impressao_Frete_CTRC_Quelmar.h"

#include "core/FormatFloat.h"
#include "core/FormatSettings.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using talvo::dotmatrix::Fonte::Cpi10;
using talvo::dotmatrix::Fonte::Cpi17;

namespace {

// One expected item. The text is UTF-8 and compared exactly, and the column is where its first
// character starts.
struct Expected {
    int line;
    int column;
    const char* text;
    quint16 font;
};

// The comparison goes both ways: each match is taken out of the map, and whatever remains at the
// end is reported as unexpected. An item listed twice therefore fails at its second occurrence.
void expectPage(const talvo::dotmatrix::TRDprint& rd, std::initializer_list<Expected> expected) {
    auto items = itemsOf(rd);
    for (const Expected& e : expected) {
        const auto key = qMakePair(e.line, e.column);
        // ASSERT leaves only this helper; the calling test carries on, and the leftover items are
        // then not reported.
        ASSERT_TRUE(items.contains(key))
            << "nothing at " << e.line << ":" << e.column << " (" << e.text << ")";
        EXPECT_EQ(items[key].text, QString::fromUtf8(e.text)) << "at " << e.line << ":" << e.column;
        EXPECT_EQ(items[key].font, e.font) << "at " << e.line << ":" << e.column;
        items.remove(key);
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        ADD_FAILURE() << "unexpected item at " << it.key().first << ":" << it.key().second << ": "
                      << it.value().text.toStdString();
}

class LayoutTest : public ::testing::Test {
protected:
    // May be called several times in one test. Each call adds another waybill and selects only
    // that one, so earlier rows stay in the database without reaching the page.
    void print(void (*layout)(const TFretesWindowMembers&), const QVariantMap& values = {}) {
        const int numero = fx.addFrete(values);
        fx.pick({numero});
        layout(fx.members());
    }
    // Text at one place of the first page, "" when nothing is there.
    QString at(int line, int column) { return itemsOf(*fx.RDprint1).value(qMakePair(line, column)).text; }
    FreightFixture fx;
};

} // namespace

TEST_F(LayoutTest, DorvalhaEveryItem) {
    print(ImprimeFreteCTRC_Dorvalha, {{"NUMERO_CTRC", 1234}});
    ASSERT_EQ(fx.RDprint1->pageCount(), 1);
    EXPECT_EQ(fx.RDprint1->pages().setup().lines, 36);
    EXPECT_EQ(fx.RDprint1->pages().setup().columns, 140);
    EXPECT_EQ(fx.RDprint1->pages().setup().defaultPitch, 17);
    EXPECT_EQ(fx.RDprint1->pages().setup().linesPerInch, 6);
    expectPage(*fx.RDprint1, {
                                 {2, 120, "5.353", Cpi17},
                                 {3, 120, "001234", Cpi17},
                                 {4, 120, "05/03/2024", Cpi17},
                                 {8, 12, "Frigorífico Dorvalha Ltda", Cpi17},
                                 {8, 81, "Mercado Central", Cpi17},
                                 {9, 12, "Rua das Flores 100", Cpi17},
                                 {9, 81, "Av. Brasil 2000", Cpi17},
                                 {10, 12, "Chapecó", Cpi17},
                                 {10, 60, "SC", Cpi17},
                                 {10, 81, "São Paulo", Cpi17},
                                 {10, 130, "SP", Cpi17},
                                 {11, 12, "254.123.456", Cpi17},
                                 {11, 41, "12.345.678/0001-90", Cpi17},
                                 {11, 81, "110.042.490.114", Cpi17},
                                 {11, 110, "98.765.432/0001-10", Cpi17},
                                 {13, 12, "Transportes Sul", Cpi17},
                                 {14, 12, "Rua do Porto 5", Cpi17},
                                 {15, 12, "Itajaí", Cpi17},
                                 {15, 60, "SC", Cpi17},
                                 {17, 24, "X", Cpi17},
                                 {20, 4, "1500,50", Cpi17},
                                 {20, 22, "1234,50", Cpi17},
                                 {20, 39, "0,00", Cpi17},
                                 {20, 52, "0,00", Cpi17},
                                 {20, 61, "20,00", Cpi17},
                                 {20, 72, "5,00", Cpi17},
                                 {20, 87, "1299,75", Cpi17},
                                 {20, 103, "1299,75", Cpi17},
                                 {20, 115, "12,0", Cpi17},
                                 {20, 126, "155,97", Cpi17},
                                 {23, 3, "Carne bovina", Cpi17},
                                 {23, 25, "40", Cpi17},
                                 {23, 37, "Caixas", Cpi17},
                                 {23, 56, "1450,00", Cpi17},
                                 {23, 76, "45000,00", Cpi17},
                                 {25, 3, "004321", Cpi17},
                                 {28, 6, "ABC  DEF", Cpi17},
                             });
}

TEST_F(LayoutTest, QuelmarEveryItem) {
    print(ImprimeFreteCTRC_Quelmar);
    ASSERT_EQ(fx.RDprint1->pageCount(), 1);
    EXPECT_EQ(fx.RDprint1->pages().setup().lines, 48);
    EXPECT_EQ(fx.RDprint1->pages().setup().columns, 140);
    // The trailing sums show a limit minus a shift. In Cpi17 the shift is the text length less
    // one: 1500,50 has 7 characters, hence 16 - 6. In Cpi10 the shifts match the length times 1.7,
    // rounded down: 7 characters give 11.9, so 71 - 11, and 8 give 13.6, so 130 - 13.
    expectPage(*fx.RDprint1, {
                                 {6, 86, "5.353", Cpi10},
                                 {8, 83, "05", Cpi10},
                                 {8, 90, "03", Cpi10},
                                 {8, 97, "2024", Cpi10},
                                 {10, 11, "Frigorífico Dorvalha Ltda", Cpi10},
                                 {12, 11, "Rua das Flores 100", Cpi10},
                                 {13, 11, "Chapecó", Cpi10},
                                 {13, 76, "SC", Cpi10},
                                 {14, 11, "12.345.678/0001-90", Cpi10},
                                 {15, 11, "254.123.456", Cpi10},
                                 {17, 11, "Mercado Central", Cpi10},
                                 {19, 11, "Av. Brasil 2000", Cpi10},
                                 {20, 11, "São Paulo", Cpi10},
                                 {20, 76, "SP", Cpi10},
                                 {21, 11, "98.765.432/0001-10", Cpi10},
                                 {22, 11, "110.042.490.114", Cpi10},
                                 {24, 12, "X", Cpi10},
                                 {24, 63, "São Paulo", Cpi10},
                                 {28, 1, "Carne bovina", Cpi17},
                                 {28, 29, "40", Cpi10},
                                 {28, 42, "Caixas", Cpi10},
                                 {28, 60, "1450,00", Cpi10}, // 71 - 11
                                 {28, 75, "12 m3", Cpi10},   // 83 - 8
                                 {28, 86, "004321", Cpi10},
                                 {28, 117, "45000,00", Cpi10}, // 130 - 13
                                 {32, 10, "1500,50", Cpi17},   // 16 - 6
                                 {32, 24, "1234,50", Cpi10},   // 35 - 11
                                 {32, 43, "10,00", Cpi17},     // 47 - 4
                                 {32, 54, "20,00", Cpi17},
                                 {32, 63, "30,25", Cpi17},
                                 {32, 73, "5,00", Cpi17}, // 76 - 3
                                 {32, 83, "1299,75", Cpi10},
                                 {32, 99, "1299,75", Cpi10},
                                 {32, 113, "12,0", Cpi10},   // 119 - 6
                                 {32, 120, "155,97", Cpi10}, // 130 - 10
                                 {34, 82, "ABC  DEF", Cpi17},
                                 {36, 10, "Transportes Quelmar S.A.", Cpi10},
                                 {36, 78, "Carlos Motorista", Cpi10},
                                 {37, 10, "Rod. BR-282 1000", Cpi10},
                                 {37, 78, "01234567890", Cpi10},
                                 {37, 105, "4.567.890", Cpi10},
                                 {38, 10, "Chapecó", Cpi10},
                                 {38, 78, "ABC1D23", Cpi10},
                                 {38, 112, "XYZ9K87", Cpi10},
                                 {39, 10, "33.333.333/0001-33", Cpi10},
                                 {39, 47, "(49) 3322-1100", Cpi10},
                                 {39, 78, "Chapecó", Cpi10},
                                 {40, 78, "(49) 99999-0000", Cpi10},
                                 {40, 105, "987.654.321-00", Cpi10},
                             });
    // The observation lies between lines 32 and 36 in the output.
    const QStringList lines = fx.RDprint1->text().split('\n');
    EXPECT_TRUE(lines[33].contains("ABC  DEF"));
}

// Party blocks: rural lookups, delivery-address precedence, rural flags other than 1.
struct PartyCase {
    const char* name;
    QVariantMap values;
    // Dorvalha: sender address/city/state/tax id/registration, recipient address/city/state, the
    // recipient registration's column and text; Quelmar line 24 column 63.
    QStringList sender;
    QStringList recipient;
    // 80 when the recipient is a rural property, 81 when it is an ordinary entity; Quelmar prints
    // the registration at 22:11 either way.
    int registrationColumn;
    QString registration;
    // A typed city wins; otherwise the recipient entity's own city appears, even for a rural
    // property elsewhere: property 101 lies in Lages, yet São Paulo is printed.
    QString deliveryCity;
};

TEST_F(LayoutTest, PartyBlocks) {
    const QVariant null;
    // A typed address replaces only the fields that were typed. In the second case the street is
    // the typed one, while Lages and SC come from property 100 and the tax id from its owner,
    // entity 40, since the property has none. A rural flag counts only when it is 1: with 2 or
    // null the property id is ignored and the entity's data is printed.
    const PartyCase cases[] = {
        {"rural sender and recipient",
         {{"PROPRIEDADE_RURAL_REMETENTE", 1},
          {"ID_PROPRIEDADE_REMETENTE", 100},
          {"PROPRIEDADE_RURAL_DESTINATARIO", 1},
          {"ID_PROPRIEDADE_DESTINATARIO", 101}},
         {"FAZENDA BOA VISTA", "Lages", "SC", "123.456.789-00", "PR-123"},
         {"SÍTIO SÃO JOSÉ", "Lages", "SC", "22.222.222/0001-22"},
         80,
         "PR-456",
         "São Paulo"},
        {"rural recipient with a typed address",
         {{"PROPRIEDADE_RURAL_DESTINATARIO", 1},
          {"ID_PROPRIEDADE_DESTINATARIO", 100},
          {"ENDERECO_DESTINATARIO", "Estrada Velha km 3"}},
         {"Rua das Flores 100", "Chapecó", "SC", "12.345.678/0001-90", "254.123.456"},
         {"Estrada Velha km 3", "Lages", "SC", "123.456.789-00"},
         80,
         "PR-123",
         "São Paulo"},
        {"typed delivery address",
         {{"ENDERECO_DESTINATARIO", "Rua da Entrega 9"},
          {"CIDADE_DESTINATARIO", "Curitiba"},
          {"UF_DESTINATARIO", "PR"}},
         {"Rua das Flores 100", "Chapecó", "SC", "12.345.678/0001-90", "254.123.456"},
         {"Rua da Entrega 9", "Curitiba", "PR", "98.765.432/0001-10"},
         81,
         "110.042.490.114",
         "Curitiba"},
        {"rural flags 2 and null use the entity",
         {{"PROPRIEDADE_RURAL_REMETENTE", 2},
          {"ID_PROPRIEDADE_REMETENTE", 100},
          {"PROPRIEDADE_RURAL_DESTINATARIO", null},
          {"ID_PROPRIEDADE_DESTINATARIO", 100}},
         {"Rua das Flores 100", "Chapecó", "SC", "12.345.678/0001-90", "254.123.456"},
         {"Av. Brasil 2000", "São Paulo", "SP", "98.765.432/0001-10"},
         81,
         "110.042.490.114",
         "São Paulo"},
    };
    for (const PartyCase& c : cases) {
        SCOPED_TRACE(c.name);
        print(ImprimeFreteCTRC_Dorvalha, c.values);
        // Read in the order of PartyCase::sender, so the tax id at column 41 comes before the
        // registration at column 12.
        EXPECT_EQ(QStringList({at(9, 12), at(10, 12), at(10, 60), at(11, 41), at(11, 12)}), c.sender);
        EXPECT_EQ(QStringList({at(9, 81), at(10, 81), at(10, 130), at(11, 110)}), c.recipient);
        EXPECT_EQ(at(11, c.registrationColumn), c.registration);
        // The neighbouring column has to stay empty, which catches a registration printed at both
        // places.
        EXPECT_EQ(at(11, c.registrationColumn == 80 ? 81 : 80), "");

        // The same values go into a second waybill; at() now reads the Quelmar page, because the
        // new job's pages take the place of the earlier ones.
        print(ImprimeFreteCTRC_Quelmar, c.values);
        EXPECT_EQ(QStringList({at(12, 11), at(13, 11), at(13, 76), at(14, 11), at(15, 11)}), c.sender);
        EXPECT_EQ(QStringList({at(19, 11), at(20, 11), at(20, 76), at(21, 11)}), c.recipient);
        EXPECT_EQ(at(22, 11), c.registration);
        EXPECT_EQ(at(24, 63), c.deliveryCity);
    }
}

// Payment marks: QUEMPAGA and, on the Dorvalha form, the freight invoice's collection type.
TEST_F(LayoutTest, PaymentMarks) {
    struct Case {
        int quemPaga;
        QVariant notaFrete; // 501: a "BL" receivable, 502: "AV" only, 503: no collection kind, null
        int dorvalhaColumn;
        int quelmarColumn;
    };
    // A BL receivable moves the Dorvalha mark: for QUEMPAGA 0 from 24 to 50, for 1 and 3 from 30
    // to 57. AV, no kind and no invoice leave it at 24 or 30. Quelmar ignores the invoice and
    // marks 12 for 0, and 24 for 1 and 3.
    const Case cases[] = {
        {0, QVariant(), 24, 12}, {1, QVariant(), 30, 24}, {3, 503, 30, 24}, {0, 502, 24, 12},
        {3, 502, 30, 24},        {0, 501, 50, 12},        {1, 501, 57, 24}, {3, 501, 57, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("QUEMPAGA %1, invoice %2").arg(c.quemPaga).arg(c.notaFrete.toString()).toStdString());
        const QVariantMap values{{"QUEMPAGA", c.quemPaga}, {"SEQUENCIAL_NOTA_SAIDA_FRETE", c.notaFrete}};
        print(ImprimeFreteCTRC_Dorvalha, values);
        QList<int> marks;
        // All four places are read, so a missing mark and a second one both fail the comparison.
        for (int column : {24, 30, 50, 57})
            if (at(17, column) == "X") marks << column;
        EXPECT_EQ(marks, QList<int>{c.dorvalhaColumn});

        print(ImprimeFreteCTRC_Quelmar, values);
        marks.clear();
        for (int column : {12, 24})
            if (at(24, column) == "X") marks << column;
        EXPECT_EQ(marks, QList<int>{c.quelmarColumn});
    }
}

TEST_F(LayoutTest, NullValuesPrintTheirZeroOrNothing) {
    const QVariant null;
    // Amounts, counts and the invoice number fall back to a formatted zero, while texts and the
    // looked-up consignee and driver leave their places empty.
    const QVariantMap values{
        {"VALOR_PEDAGIO", null},   {"VALOR_SUBTOTAL", null}, {"ALIQUOTA", null},
        {"QTDE_VOLUMES", null},    {"M3_LITROS", null},      {"SEQUENCIAL_NOTA_SAIDA", null},
        {"OBSERVACAO", null},      {"ESPECIE", null},        {"CODIGO_CONSIGNATARIO", null},
        {"CODIGO_MOTORISTA", null}};
    print(ImprimeFreteCTRC_Dorvalha, values);
    // The shorter text moves the start: limit 29 minus 4 characters is 25, where 1234,50 started
    // at 22.
    EXPECT_EQ(at(20, 25), "0,00"); // VALOR_SUBTOTAL at 29
    EXPECT_EQ(at(20, 116), "0,0"); // ALIQUOTA at 119: three characters
    EXPECT_EQ(at(23, 25), "0");
    EXPECT_EQ(at(25, 3), "000000");
    EXPECT_EQ(at(23, 37), "");
    EXPECT_EQ(at(13, 12), "");
    EXPECT_EQ(at(28, 6), "");

    print(ImprimeFreteCTRC_Quelmar, values);
    // Cpi17 shifts by the length less one, so 67 - 3; the default 30,25 with its five characters
    // starts at 63.
    EXPECT_EQ(at(32, 64), "0,00"); // VALOR_PEDAGIO at 67 in 17 cpi
    // at() gives an empty string both for a missing item and for an item with empty text; looking
    // in the map tells them apart.
    EXPECT_EQ(itemsOf(*fx.RDprint1).contains(qMakePair(28, 75)), false);
    EXPECT_EQ(at(28, 86), "000000");
    EXPECT_EQ(at(36, 78), "");
}

TEST(WaybillConversions, NumberPatternsAndObservation) {
    // Set here because this test has no fixture and may run alone or first.
    talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
    // The mask sets a minimum of integer digits, not a maximum: 1234567 keeps all seven under
    // 000000. Halves go up rather than to the even digit, so 0.125 gives 0,13 and 7.25 gives 7,3.
    // As a double, 1.005 lies slightly below its written value, yet 1,01 is expected, so rounding
    // the exact binary value would fail.
    struct Case {
        const char* mask;
        double value;
        const char* text;
    } cases[] = {
        {"000000", 1234, "001234"},
        {"000000", 1234567, "1234567"},
        {"000000", 0, "000000"},
        {"0.00", 1234.5, "1234,50"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -2.5, "-2,50"},
        {"0.0", 12, "12,0"},
        {"0.0", 7.25, "7,3"},
        {"0", 39.6, "40"},
        {"0", 0, "0"},
        // Amounts that read as halves round up, as on every other screen and report of the library.
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
    };
    using talvo::FormatFloat;
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.value), c.text) << c.mask << " " << c.value;
    // The separator is global state, so the comma is put back right after this check for the tests
    // that follow.
    talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char('.');
    EXPECT_EQ(talvo::FormatFloat("0.00", 3), "3.00");
    talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');

    // Each CR or LF becomes one space, so the pair gives two; blanks, tabs and breaks at either
    // end disappear.
    EXPECT_EQ(ObservacaoEmUmaLinha("ABC\r\nDEF"), "ABC  DEF");
    EXPECT_EQ(ObservacaoEmUmaLinha("  \r\nABC\nDEF\rGHI \t\r\n"), "ABC DEF GHI");
    EXPECT_EQ(ObservacaoEmUmaLinha(""), "");
}
