/*
 * Checks the maps that pair dataset columns with JSON properties, and the conversion of one
 * dataset record into a JSON object through such a map. The expected maps are kept as text, and
 * each live map is rendered into the same form, so one string comparison covers keys, columns,
 * properties, kinds and order. The maps are globals: the fixture builds them before each of its
 * tests and releases them afterwards, while the lifecycle test does this by hand and needs them to
 * be null when it starts. The records come from a small in-memory dataset that stands in for a
 * query.
 */
#include "jsonmap/UDeDadosParaJSON.h"

#include "core/Exception.h"
#include "db/TDataSet.h"

#include "QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using talvo::Variant;

namespace {

// Each map written as one line per pair: key|dataset column|JSON property|kind.
const char* const kMapaBoleto =
    R"(LOCAL_PAGAMENTO|LOCAL_PAGAMENTO|TituloLocalPagamento|tpString
CONTA_CORRENTE_DEFAULT|CONTA_CORRENTE_DEFAULT|CedenteContaNumero|tpString
DIGITO_CONTA_CORRENTE_DEFAULT|DIGITO_CONTA_CORRENTE_DEFAULT|CedenteContaNumeroDV|tpString
ID_ESPECIE_COBRANCA|ID_ESPECIE_COBRANCA|CedenteConvenioNumero|tpString
CODIGO_BANCO|CODIGO_BANCO|CedenteContaCodigoBanco|tpString
CNPJ_CLIENTE|CNPJ_CLIENTE|SacadoCPFCNPJ|tpString
EMAIL_FINANCEIRO|EMAIL_FINANCEIRO|SacadoEmail|tpString
ENDERECO_NUMERO_PLUGBOLETO|ENDERECO_NUMERO_PLUGBOLETO|SacadoEnderecoNumero|tpString
BAIRRO|BAIRRO|SacadoEnderecoBairro|tpString
CEP|CEP|SacadoEnderecoCep|tpString
CIDADE|CIDADE|SacadoEnderecoCidade|tpString
COMPLEMENTO_CEDENTE|COMPLEMENTO_CEDENTE|SacadoEnderecoComplemento|tpString
ENDERECO|ENDERECO|SacadoEnderecoLogradouro|tpString
SacadoEnderecoPais|SacadoEnderecoPais|SacadoEnderecoPais|tpString
UF|UF|SacadoEnderecoUf|tpString
NOME_CLIENTE|NOME_CLIENTE|SacadoNome|tpString
SacadoTelefone|SacadoTelefone|SacadoTelefone|tpString
SacadoCelular|SacadoCelular|SacadoCelular|tpString
DATA_EMISSAO|DATA_EMISSAO|TituloDataEmissao|tpString
DATA_VENCIMENTO|DATA_VENCIMENTO|TituloDataVencimento|tpString
NUMERO_TITULO_BANCO|NUMERO_TITULO_BANCO|TituloNossoNumero|tpString
NUMERO_TITULO|NUMERO_TITULO|TituloNumeroDocumento|tpString
VALOR|VALOR|TituloValor|tpMoney
ACEITE_COBRANCA|ACEITE_COBRANCA|TituloAceite|tpString
TituloDocEspecie|TituloDocEspecie|TituloDocEspecie|tpString
||TituloCodDesconto|tpString
DATA_DESCONTO|DATA_DESCONTO|TituloDataDesconto|tpString
DESCONTO|DESCONTO|TituloValorDescontoTaxa|tpString
||TituloCodDesconto2|tpString
||TituloDataDesconto2|tpString
||TituloValorDescontoTaxa2|tpString
||TituloCodigoJuros|tpString
||TituloDataJuros|tpString
||TituloValorJuros|tpString
TituloCodigoMulta|TituloCodigoMulta|TituloCodigoMulta|tpString
TituloDataMulta|TituloDataMulta|TituloDataMulta|tpString
MULTA|MULTA|TituloValorMultaTaxa|tpString
TituloCodProtesto|TituloCodProtesto|TituloCodProtesto|tpString
DIAS_PROTESTO|DIAS_PROTESTO|TituloPrazoProtesto|tpString
||TituloCodBaixaDevolucao|tpString
||TituloPrazoBaixa|tpString
||TituloSacadorAvalista|tpString
||TituloSacadorAvalistaEndereco|tpString
||TituloSacadorAvalistaCidade|tpString
||TituloSacadorAvalistaCEP|tpString
||TituloSacadorAvalistaUF|tpString
||TituloInscricaoSacadorAvalista|tpString
||TituloEmissaoBoleto|tpString
||TituloCategoria|tpString
||TituloPostagemBoleto|tpString
||TituloCodEmissaoBloqueto|tpString
||TituloOutrosAcrescimos|tpString
||TituloInformacoesAdicionais|tpString
||TituloInstrucoes|tpString
||TituloParcela|tpString
||TituloVariacaoCarteira|tpString
||TituloCodigoReferencia|tpString
||TituloTipoCobranca|tpString)";
const char* const kMapaImpressao =
    "TIPO_IMPRESSAO_PLUGBOLETO|TIPO_IMPRESSAO_PLUGBOLETO|TipoImpressao|tpInteger";
// In this map and the two after it the column and the property are empty and only the key is
// given. RegistroParaJSON then uses the key for both, as
// PropertyKeyedListsReadColumnsNamedLikeTheKey shows.
const char* const kMapaCedente =
    R"(CedenteRazaoSocial|||tpString
CedenteNomeFantasia|||tpString
CedenteCPFCNPJ|||tpString
CedenteEnderecoLogradouro|||tpString
CedenteEnderecoNumero|||tpString
CedenteEnderecoComplemento|||tpString
CedenteEnderecoBairro|||tpString
CedenteEnderecoCEP|||tpString
CedenteEnderecoCidadeIBGE|||tpString
CedenteTelefone|||tpString
CedenteEmail|||tpString)";
const char* const kMapaConta =
    R"(ContaCodigoBanco|||tpString
ContaAgencia|||tpString
ContaAgenciaDV|||tpString
ContaNumero|||tpString
ContaNumeroDV|||tpString
ContaTipo|||tpString
ContaCodigoBeneficiario|||tpString
ContaCodigoEmpresa|||tpString
ContaValidacaoAtiva|||tpBoolean
ContaImpressaoAtualizada|||tpBoolean)";
const char* const kMapaConvenio =
    R"(ConvenioNumero|||tpString
ConvenioDescricao|||tpString
ConvenioCarteira|||tpString
ConvenioEspecie|||tpString
ConvenioPadraoCNAB|||tpString
ConvenioReiniciarDiariamente|||tpBoolean
ConvenioNumeroRemessa|||tpString
ConvenioUtilizaVan|||tpBoolean
Conta|||tpInteger
ConvenioDensidaDeRemessa|||tpInteger
ConvenioApiId|||tpString
ConvenioApiKey|||tpString
ConvenioApiSecret|||tpString
ConvenioEstacao|||tpString
ConvenioNossoNumeroBanco|||tpBoolean)";

// The enum value is the index into the table, so the names must stay in the order of the
// enumerators. A new kind needs an entry here, or the lookup runs past the end.
QString kindName(TJSONTipoCampo tipo) {
    static const char* const names[] = {"tpString", "tpNumeric",  "tpInteger", "tpBoolean",
                                        "tpDate",   "tpDateTime", "tpMoney"};
    return QString::fromLatin1(names[tipo]);
}

// Renders a map in the form of the constants above. An empty field still gets its separator, so an
// entry without key and column reads ||TituloCodDesconto|tpString. Lines are joined without a
// final line end, since the constants have none either.
QString lines(const TListaDeDadosParaJSON& lista) {
    QStringList out;
    for (int i = 0; i < lista.Count(); ++i) {
        const TDeDadosParaJSON* m = lista.Objects(i);
        out << QStringList{lista.Strings(i), m->NomeColunaDataSet(), m->NomeColunaAPI(),
                           kindName(m->TipoDoCampoJSON())}
                   .join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// Builds the global maps afresh for each test and leaves them null afterwards, which the first
// check of MapasLifecycle depends on.
class Mapas : public ::testing::Test {
protected:
    void SetUp() override { CriaMapasDeDadosParaJSON(); }
    void TearDown() override { LiberaMapasDeDadosParaJSON(); }
};

TEST_F(Mapas, HoldTheServicePairsInOrder) {
    EXPECT_EQ(lines(*MapaBoleto), QString::fromUtf8(kMapaBoleto));
    EXPECT_EQ(lines(*MapaImpressao), QString::fromUtf8(kMapaImpressao));
    EXPECT_EQ(lines(*MapaCedente), QString::fromUtf8(kMapaCedente));
    EXPECT_EQ(lines(*MapaConta), QString::fromUtf8(kMapaConta));
    EXPECT_EQ(lines(*MapaConvenio), QString::fromUtf8(kMapaConvenio));
    EXPECT_EQ(MapaBoleto->Count(), 58);
    EXPECT_EQ(MapaCedente->Count(), 11);
    EXPECT_EQ(MapaConta->Count(), 10);
    EXPECT_EQ(MapaConvenio->Count(), 15);
}

// Lookup by key ignores case and returns the first match. This matters for MapaBoleto, where many
// entries share the empty key and can be reached only by index.
TEST_F(Mapas, KeysAreFoundFirstAndWithoutRegardToCase) {
    int emptyKeys = 0;
    for (int i = 0; i < MapaBoleto->Count(); ++i)
        emptyKeys += MapaBoleto->Strings(i).isEmpty() ? 1 : 0;
    EXPECT_EQ(emptyKeys, 26);
    // Of the empty keys only the first is reachable by key.
    ASSERT_NE(MapaBoleto->Mapeamento(QString()), nullptr);
    EXPECT_EQ(MapaBoleto->Mapeamento(QString())->NomeColunaAPI(), "TituloCodDesconto");
    // The 25 entries before it all have a key and take the indexes 0 to 24.
    EXPECT_EQ(MapaBoleto->IndexOf(QString()), 25);

    EXPECT_EQ(MapaBoleto->IndexOf(QStringLiteral("conta_corrente_default")), 1);
    EXPECT_EQ(MapaBoleto->Mapeamento(QStringLiteral("Conta_Corrente_Default"))->NomeColunaAPI(),
              "CedenteContaNumero");
    EXPECT_EQ(MapaConvenio->Mapeamento(QStringLiteral("CONTA"))->TipoDoCampoJSON(), tpInteger);
    // The whole key has to match: every key in this map begins with Conta, yet none is found.
    // MapaConvenio does have an entry with exactly that key.
    EXPECT_EQ(MapaConta->IndexOf(QStringLiteral("Conta")), -1);
    EXPECT_EQ(MapaConta->Mapeamento(QStringLiteral("missing")), nullptr);
    // With 10 entries the last valid index is 9. A bad index throws, whereas an unknown key gives
    // -1 from IndexOf and null from Mapeamento.
    EXPECT_THROW(MapaConta->Objects(10), talvo::Exception);
}

TEST(MapasLifecycle, BuiltAtLoadReleasedAtUnloadAndBuiltAgain) {
    EXPECT_EQ(MapaBoleto, nullptr);
    CriaMapasDeDadosParaJSON();
    // The loop goes over the addresses of the globals, so it reads each pointer as it stands after
    // the call. The second loop can therefore check for null without touching the released maps.
    for (const auto* mapa : {&MapaBoleto, &MapaImpressao, &MapaCedente, &MapaConta, &MapaConvenio})
        EXPECT_NE(*mapa, nullptr);
    LiberaMapasDeDadosParaJSON();
    for (const auto* mapa : {&MapaBoleto, &MapaImpressao, &MapaCedente, &MapaConta, &MapaConvenio})
        EXPECT_EQ(*mapa, nullptr);
    LiberaMapasDeDadosParaJSON(); // releasing twice is harmless
    CriaMapasDeDadosParaJSON();
    CriaMapasDeDadosParaJSON(); // building again replaces the maps
    // A count of 58 shows that the second build started from an empty map; adding to the old one
    // would have given 116.
    EXPECT_EQ(MapaBoleto->Count(), 58);
    LiberaMapasDeDadosParaJSON();
}

// A dataset of fixed rows, so a record can be mapped without a database.
class MemoryDataSet : public talvo::db::TDataSet {
public:
    MemoryDataSet(QList<ColumnDef> columns, QList<QList<Variant>> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}
    // Close has to be called here, while the overrides of this class still exist. Virtual calls
    // made from the base destructor would no longer reach them.
    ~MemoryDataSet() override { Close(); }

protected:
    QList<ColumnDef> openCursor() override {
        // Starting again at the first row lets the dataset be closed and opened more than once.
        m_next = 0;
        return m_columns;
    }
    // Appends up to count rows and returns whether more remain. With two rows and a count of 1,
    // the first call returns true and the second false. Once the rows are used up nothing is
    // appended.
    bool fetchRows(int count, QList<QList<Variant>>& rows) override {
        for (; count > 0 && m_next < m_rows.size(); --count)
            rows.append(m_rows[m_next++]);
        return m_next < m_rows.size();
    }
    void closeCursor() override {}

private:
    QList<ColumnDef> m_columns;
    QList<QList<Variant>> m_rows;
    qsizetype m_next = 0;
};

using talvo::db::ftDateTime;
using talvo::db::ftFloat;
using talvo::db::ftString;

// Maps one record that has a column for each rule. The column cep is found although the map spells
// it CEP, and NAO_MAPEADA is left out because no entry names it. Map entries whose column is not
// in the dataset, such as CIDADE, produce no property at all, whereas a null value in a column
// that exists produces a JSON null.
TEST_F(Mapas, RecordMappedByKind) {
    MemoryDataSet boleto({{"NOME_CLIENTE", ftString, 60},
                          {"cep", ftFloat, 0},
                          {"DATA_VENCIMENTO", ftDateTime, 0},
                          {"VALOR", ftFloat, 0},
                          {"DESCONTO", ftFloat, 0},
                          {"ACEITE_COBRANCA", ftString, 1},
                          {"TIPO_IMPRESSAO_PLUGBOLETO", ftFloat, 0},
                          {"NAO_MAPEADA", ftString, 10}},
                         {{Variant("Frigorífico São João \"Ltda\""), Variant(88010400.0),
                           Variant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), Variant(1234.565),
                           Variant(2.5), Variant(), Variant(1.0), Variant("x")}});
    boleto.Open();

    const QJsonObject json = RegistroParaJSON(boleto, *MapaBoleto);
    // For a tpString entry the number 88010400.0 becomes text without a decimal part, 2.5 keeps
    // its point, and the date is written day first without a time. Only the tpMoney entry stays a
    // number, rounded to two places: 1234.565 gives 1234.57.
    const QJsonObject expected{
        {"SacadoNome", "Frigorífico São João \"Ltda\""},
        {"SacadoEnderecoCep", "88010400"},
        {"TituloDataVencimento", "05/03/2024"},
        {"TituloValor", 1234.57},
        {"TituloValorDescontoTaxa", "2.5"},
        {"TituloAceite", QJsonValue::Null},
    };
    // QJsonObject keeps its properties sorted by name, so the order in which they are listed above
    // does not matter. Comparing the text makes a difference readable when the test fails.
    EXPECT_EQ(QJsonDocument(json).toJson(QJsonDocument::Compact),
              QJsonDocument(expected).toJson(QJsonDocument::Compact));
    // The same row goes through another map, which picks up only its own column and turns 1.0 into
    // the integer 1.
    EXPECT_EQ(RegistroParaJSON(boleto, *MapaImpressao), (QJsonObject{{"TipoImpressao", 1}}));
}

// The maps that hold only keys look for a column with the key's name, again without regard to
// case, and write the value under the key as the map spells it: CONVENIONUMERO comes out as
// ConvenioNumero.
TEST_F(Mapas, PropertyKeyedListsReadColumnsNamedLikeTheKey) {
    MemoryDataSet convenio({{"CONVENIONUMERO", ftString, 20},
                            {"ConvenioUtilizaVan", ftFloat, 0},
                            {"Conta", ftString, 10},
                            {"ConvenioReiniciarDiariamente", ftString, 5}},
                           {{Variant("0012345"), Variant(1.0), Variant("7"), Variant("false")},
                            {Variant("9"), Variant(0.0), Variant("abc"), Variant("true")}});
    convenio.Open();
    // A boolean may come from a number or from text, so 1.0 gives true and "false" gives false.
    // The text "7" becomes the integer 7 because the entry is tpInteger, while the tpString number
    // keeps its leading zeros.
    EXPECT_EQ(RegistroParaJSON(convenio, *MapaConvenio),
              (QJsonObject{{"ConvenioNumero", "0012345"},
                           {"ConvenioUtilizaVan", true},
                           {"Conta", 7},
                           {"ConvenioReiniciarDiariamente", false}}));
    // In the second row only Conta cannot be converted, as "abc" is no integer. The error must
    // name that field, so that a user can tell which value of the record was refused.
    convenio.Next();
    try {
        RegistroParaJSON(convenio, *MapaConvenio);
        ADD_FAILURE() << "a text that is no number must not map to an integer";
    } catch (const talvo::EConvertError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Conta"))) << e.message().toStdString();
    }
}

} // namespace
