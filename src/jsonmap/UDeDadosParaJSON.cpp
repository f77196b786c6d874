/*
 * Translates the current record of a data set into a JSON object, driven by mapping lists.
 * CriaMapasDeDadosParaJSON turns the constant tables into five global lists, and
 * LiberaMapasDeDadosParaJSON frees them. RegistroParaJSON walks the list it is given, looks up the
 * column of each pair and writes its value under the property name, converted by valorJSON to the
 * pair's type. Tables of Coluna are keyed by the column name, tables of Propriedade by the
 * property name.
 */
#include "jsonmap/UDeDadosParaJSON.h"

#include "core/DateText.h"
#include "core/Exception.h"
#include "core/FormatFloat.h"
#include "core/FormatSettings.h"
#include "db/TDataSet.h"
#include "db/TField.h"

#include <QJsonValue>

#include <initializer_list>

// These are null until CriaMapasDeDadosParaJSON runs and again after LiberaMapasDeDadosParaJSON,
// so they may be dereferenced only between the two calls.
std::unique_ptr<TListaDeDadosParaJSON> MapaBoleto;
std::unique_ptr<TListaDeDadosParaJSON> MapaImpressao;
std::unique_ptr<TListaDeDadosParaJSON> MapaCedente;
std::unique_ptr<TListaDeDadosParaJSON> MapaConta;
std::unique_ptr<TListaDeDadosParaJSON> MapaConvenio;

TDeDadosParaJSON::TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {}

namespace {

// A pair whose key is also the dataset column.
struct Coluna {
    const char* coluna;
    const char* propriedade;
    TJSONTipoCampo tipo;
};

// A pair keyed by the JSON property, with no column or property of its own.
struct Propriedade {
    const char* propriedade;
    TJSONTipoCampo tipo;
};

// Rows with an empty column still take a position in the list, but RegistroParaJSON skips them, as
// key and column are both empty. Their empty keys repeat, so a search for an empty key finds only
// the first, TituloCodDesconto. Rows such as SacadoTelefone use the property name as the column
// name and are filled only if the data set has a column called that.
const Coluna kBoleto[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "TituloCodDesconto2", tpString},
    {"", "TituloDataDesconto2", tpString},
    {"", "TituloValorDescontoTaxa2", tpString},
    {"", "TituloCodigoJuros", tpString},
    {"", "TituloDataJuros", tpString},
    {"", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "TituloValorMultaTaxa", tpString},
    {"TituloCodProtesto", "TituloCodProtesto", tpString},
    {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "TituloCodBaixaDevolucao", tpString},
    {"", "TituloPrazoBaixa", tpString},
    {"", "TituloSacadorAvalista", tpString},
    {"", "TituloSacadorAvalistaEndereco", tpString},
    {"", "TituloSacadorAvalistaCidade", tpString},
    {"", "TituloSacadorAvalistaCEP", tpString},
    {"", "TituloSacadorAvalistaUF", tpString},
    {"", "TituloInscricaoSacadorAvalista", tpString},
    {"", "TituloEmissaoBoleto", tpString},
    {"", "TituloCategoria", tpString},
    {"", "TituloPostagemBoleto", tpString},
    {"", "TituloCodEmissaoBloqueto", tpString},
    {"", "TituloOutrosAcrescimos", tpString},
    {"", "TituloInformacoesAdicionais", tpString},
    {"", "TituloInstrucoes", tpString},
    {"", "TituloParcela", tpString},
    {"", "TituloVariacaoCarteira", tpString},
    {"", "TituloCodigoReferencia", tpString},
    {"", "TituloTipoCobranca", tpString},
};

const Coluna kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// Each name here serves as column and property alike: CedenteEmail is read from the column
// CedenteEmail and written as CedenteEmail.
const Propriedade kCedente[] = {
    {"CedenteRazaoSocial", tpString},
    {"CedenteNomeFantasia", tpString},
    {"CedenteCPFCNPJ", tpString},
    {"CedenteEnderecoLogradouro", tpString},
    {"CedenteEnderecoNumero", tpString},
    {"CedenteEnderecoComplemento", tpString},
    {"CedenteEnderecoBairro", tpString},
    {"CedenteEnderecoCEP", tpString},
    {"CedenteEnderecoCidadeIBGE", tpString},
    {"CedenteTelefone", tpString},
    {"CedenteEmail", tpString},
};

// The two tpBoolean entries go out as JSON true or false, the others as text.
const Propriedade kConta[] = {
    {"ContaCodigoBanco", tpString},        {"ContaAgencia", tpString},
    {"ContaAgenciaDV", tpString},          {"ContaNumero", tpString},
    {"ContaNumeroDV", tpString},           {"ContaTipo", tpString},
    {"ContaCodigoBeneficiario", tpString}, {"ContaCodigoEmpresa", tpString},
    {"ContaValidacaoAtiva", tpBoolean},    {"ContaImpressaoAtualizada", tpBoolean},
};

const Propriedade kConvenio[] = {
    {"ConvenioNumero", tpString},
    {"ConvenioDescricao", tpString},
    {"ConvenioCarteira", tpString},
    {"ConvenioEspecie", tpString},
    {"ConvenioPadraoCNAB", tpString},
    {"ConvenioReiniciarDiariamente", tpBoolean},
    {"ConvenioNumeroRemessa", tpString},
    {"ConvenioUtilizaVan", tpBoolean},
    {"Conta", tpInteger},
    {"ConvenioDensidaDeRemessa", tpInteger},
    {"ConvenioApiId", tpString},
    {"ConvenioApiKey", tpString},
    {"ConvenioApiSecret", tpString},
    {"ConvenioEstacao", tpString},
    {"ConvenioNossoNumeroBanco", tpBoolean},
};

// N is deduced from the table, so a row added there enters the list with no count to maintain.
template <size_t N> std::unique_ptr<TListaDeDadosParaJSON> listaPorColuna(const Coluna (&pares)[N]) {
    auto lista = std::make_unique<TListaDeDadosParaJSON>();
    for (const Coluna& par : pares) {
        const QString coluna = QString::fromLatin1(par.coluna);
        lista->AddObject(coluna, std::make_unique<TDeDadosParaJSON>(
                                     coluna, QString::fromLatin1(par.propriedade), par.tipo));
    }
    return lista;
}

template <size_t N>
std::unique_ptr<TListaDeDadosParaJSON> listaPorPropriedade(const Propriedade (&pares)[N]) {
    auto lista = std::make_unique<TListaDeDadosParaJSON>();
    // Column and property names are left empty so that RegistroParaJSON falls back to the key for
    // both.
    for (const Propriedade& par : pares)
        lista->AddObject(QString::fromLatin1(par.propriedade),
                         std::make_unique<TDeDadosParaJSON>(QString(), QString(), par.tipo));
    return lista;
}

// Text for the service, the same on every machine: '.' decimals, no grouping, dd/mm/yyyy dates.
const talvo::FormatSettings& formatoServico() {
    // Built once, on first use, and shared by later calls. Only the two separators are set; the
    // other settings keep the defaults of FormatSettings.
    static const talvo::FormatSettings settings = [] {
        talvo::FormatSettings s;
        s.decimalSeparator = QLatin1Char('.');
        s.thousandSeparator = QChar();
        return s;
    }();
    return settings;
}

// The value must not be null: RegistroParaJSON writes JSON null for such values before it would
// get here. A failed conversion is expected to surface as EConvertError, which the caller
// completes with the column name.
QJsonValue valorJSON(const talvo::Variant& valor, TJSONTipoCampo tipo) {
    const talvo::FormatSettings& fs = formatoServico();
    switch (tipo) {
    case tpString:
        return valor.asString(fs);
    case tpNumeric:
        return valor.asFloat();
    case tpInteger:
        // The cast selects the qint64 constructor of QJsonValue explicitly, whatever integer type
        // asInteger returns.
        return qint64(valor.asInteger());
    case tpBoolean:
        return valor.asBool();
    case tpDate:
        // The time of day is dropped before formatting; tpDateTime keeps it.
        return talvo::DateToStr(valor.asDateTime().date(), fs);
    case tpDateTime:
        // Minutes are written nn in this format because mm already stands for the month.
        return talvo::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), valor.asDateTime(), fs);
    case tpMoney:
        // Rounded on the decimal digits, half away from zero, so 2.675 becomes 2.68.
        return talvo::FormatFloat(QStringLiteral("0.00"), valor.asFloat(), fs).toDouble();
    }
    // Only a type without a case above gets here, and it becomes JSON null.
    return QJsonValue();
}

} // namespace

void CriaMapasDeDadosParaJSON() {
    // Releasing first makes a repeated call rebuild the lists from scratch. Mapping pointers taken
    // from the old lists are invalid afterwards.
    LiberaMapasDeDadosParaJSON();
    MapaBoleto = listaPorColuna(kBoleto);
    MapaImpressao = listaPorColuna(kImpressao);
    MapaCedente = listaPorPropriedade(kCedente);
    MapaConta = listaPorPropriedade(kConta);
    MapaConvenio = listaPorPropriedade(kConvenio);
}

void LiberaMapasDeDadosParaJSON() {
    // Null lists are passed over, so this may run before the lists exist or twice in a row.
    // Clear() frees the mappings in list order before the list itself goes.
    for (auto* mapa : {&MapaBoleto, &MapaImpressao, &MapaCedente, &MapaConta, &MapaConvenio}) {
        if (*mapa) (*mapa)->Clear();
        mapa->reset();
    }
}

QJsonObject RegistroParaJSON(const talvo::db::TDataSet& dataSet, const TListaDeDadosParaJSON& mapa) {
    // QJsonObject keeps its keys sorted, so the order of the pairs does not decide the order of
    // the properties in the output.
    QJsonObject registro;
    for (int i = 0; i < mapa.Count(); ++i) {
        // Every pair must hold a mapping, since it is dereferenced without a test; both list
        // builders above create one for each row.
        const TDeDadosParaJSON& par = *mapa.Objects(i);
        const QString& chave = mapa.Strings(i);
        // An empty name falls back to the key. The boleto row CEP has both names and writes column
        // CEP as SacadoEnderecoCep, while the cedente rows have neither and use their key twice.
        const QString propriedade = par.NomeColunaAPI().isEmpty() ? chave : par.NomeColunaAPI();
        const QString coluna = par.NomeColunaDataSet().isEmpty() ? chave : par.NomeColunaDataSet();
        if (propriedade.isEmpty() || coluna.isEmpty()) continue;
        const talvo::db::TField* field = dataSet.FindField(coluna);
        // A column the data set lacks leaves the property out of the object altogether, whereas a
        // null value below is sent as JSON null.
        if (!field) continue;
        const talvo::Variant valor = field->Value();
        if (valor.isNull()) {
            registro.insert(propriedade, QJsonValue::Null);
            continue;
        }
        try {
            // insert replaces an existing entry, so if two pairs name the same property, the later
            // one wins.
            registro.insert(propriedade, valorJSON(valor, par.TipoDoCampoJSON()));
        } catch (const talvo::EConvertError& e) {
            // Adds the column name to the message, as in "... (column VALOR)", and throws the same
            // type again. One value that cannot be converted therefore ends the whole record, and
            // no partial object is returned.
            throw talvo::EConvertError(QStringLiteral("%1 (column %2)").arg(e.message(), field->FieldName()));
        }
    }
    return registro;
}
