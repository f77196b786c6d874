// The criteria and tax rules that need no window: the checks of a row before it is posted and the
// defaults of the variable rules.
#include "commission/RegraVariavel.h"
#include "commission/ValidacaoCriterioFixo.h"
#include "commission/ValidacaoCriterioSobrePreco.h"
#include "commission/ValidacaoImposto.h"

#include "core/FormatSettings.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

namespace {

// A row in memory; field names compare in capitals.
class Linha : public RegistroCriterio {
public:
    // The keys must be in capitals. valor and define convert the name, but a test that writes to
    // this map directly has to use capitals itself, or the rules will not find the field.
    QHash<QString, Variant> campos;
    // A field that was not set reads as an empty Variant, the same as one set to null, so a test
    // row needs only the fields that matter to it.
    Variant valor(const QString& campo) const override { return campos.value(campo.toUpper()); }
    // Replaces any earlier value. The tests read campos afterwards to see which keys a rule has
    // written into the row.
    void define(const QString& campo, const Variant& v) override { campos[campo.toUpper()] = v; }
};

// The demo code tables: "table|code" -> value of the looked-up column. A cancelled price table (150)
// answers only when the lookup does not exclude cancelled ones.
struct Tabelas {
    QStringList chamadas;
    // Stands in for the database lookup that the rules are given. The answer is the name when the
    // column asked for is "descricao", the key for any other column, and null when the code is
    // unknown. Of the condition only the part about cancelled price tables has an effect.
    Variant operator()(const QString& tabela, const QString& retorno, const QString&, const QString& condicao,
                       const Variant& chave) {
        const QString t = tabela.toLower();
        // Codes arrive as text or as numbers and are compared as text, so the leading zero counts:
        // "01" is a known line and "1" is not.
        const QString k = chave.asString();
        chamadas << t + "|" + k;
        // Several codes differ from their keys, such as product 1001 with key 1 and kind 14 with
        // key 5. A rule that stored the code in place of the key would be noticed.
        static const QHash<QString, double> chaves{{"talvo_ven.linha|01", 1},
                                                   {"talvo_ven.linha|04", 4},
                                                   {"talvo_ven.produto|1001", 1},
                                                   {"talvo_fin.regiao_venda|2", 2},
                                                   {"talvo_fin.cliente|4", 4},
                                                   {"talvo_ven.condicao_pagamento|001", 1},
                                                   {"talvo_ven.tabela_preco|100", 1},
                                                   {"talvo_fis.tipo_imposto|1", 1},
                                                   {"talvo_fin.especie_comissao|14", 5},
                                                   {"talvo_fis.tipo_retencao_irrf|8045", 1}};
        // Table 150 is handled before the general search, since its answer depends on the
        // condition: null when the condition contains "CANCELADO <> 1", otherwise the key 4.
        if (t == "talvo_ven.tabela_preco" && k == "150")
            return condicao.contains("CANCELADO <> 1", Qt::CaseInsensitive) ? Variant() : Variant(4.0);
        const auto it = chaves.find(t + "|" + k);
        // An unknown code gives null and no error. This is what the rules see as "not found".
        if (it == chaves.end()) return {};
        if (retorno.compare("descricao", Qt::CaseInsensitive) == 0) return Variant(QString("nome de " + k));
        return Variant(*it);
    }
};

// Stored fixed criteria: what the two searches answer, and what they were asked.
struct Gravados : CriteriosFixosGravados {
    // Null, the default, means that no stored criterion has the same combination. Any other value
    // is the rate of the one that has.
    Variant comissaoDuplicada;
    QList<CriterioFixoGravado> criterios;
    // Keeps each combination that was asked for, so a test can check both the number of questions
    // and the keys in them.
    QList<ChaveCriterioFixo> perguntas;
    // The answer does not depend on the combination, so the test decides alone whether there is a
    // duplicate. The combination is checked through perguntas.
    Variant comissaoDoMesmoCriterio(const ChaveCriterioFixo& chave) override {
        perguntas << chave;
        return comissaoDuplicada;
    }
    // The type is ignored: whatever the test put in criterios counts as stored for the row's type.
    QList<CriterioFixoGravado> criteriosDoTipo(double) override { return criterios; }
    // Another criterion of the type, with a price table and the row's rate.
    void repete(const Linha& linha) { criterios = {{4, linha.numero("COMISSAO"), 1}}; }
};

// Builds a row of type 1 with the id 1001, then sets the given fields, which may replace these
// two. The id differs from 4, 5 and 6, the ids of the stored criteria in the tests, so by default
// the row is not taken for one of them.
Linha criterio(std::initializer_list<std::pair<const char*, Variant>> campos) {
    Linha l;
    l.campos["ID_TIPO_COMISSAO"] = Variant(1.0);
    l.campos["ID_CRITERIO_COMISSAO_FIXA"] = Variant(1001.0);
    for (const auto& [campo, valor] : campos)
        l.campos[QString(campo).toUpper()] = valor;
    return l;
}

} // namespace

TEST(ValidacaoCriterioFixo, RefusalsInTheirOrderWithTextIconCaptionAndFocus) {
    // The duplicate message writes its rate with these settings, so the stored 3.5 must appear as
    // "3,5".
    talvo::FormatSettings::defaults().decimalSeparator = QLatin1Char(',');
    struct Caso {
        const char* nome;
        Linha linha;
        // The rate returned by the search for the same combination; null lets the row pass that
        // check.
        Variant duplicada;
        // When true, a stored criterion with a price table and the row's own rate is added before
        // the check.
        bool repetida;
        QString mensagem;
        // Name of the control that should get the focus, empty when the refusal names none.
        QString foco;
    };
    const QString duplicado =
        "Já existe um Critério de Comissão Fixa com esse mesmo dados: \rRegião de Venda, "
        "Tipo Linha Produto, Produto e Cliente. Por favor Verifique!\rComissão Já lançada "
        "pra esse critério com o Percentual de 3,5 %";
    const Caso casos[] = {
        {"rate above 999 before anything else",
         criterio({{"COMISSAO", Variant(999.5)}, {"CODIGO_LINHA", Variant("99")}}),
         {},
         false,
         "Atenção! Porcentagem de Alíquota Comissão é maior que 4 digitos. Por favor verifique!",
         ""},
        {"negative rate",
         criterio({{"COMISSAO", Variant(-0.01)}}),
         {},
         false,
         "Atenção! Porcentagem de Alíquota Comissão não pode ser Menor que 0(zero)%. Por favor verifique!",
         ""},
        {"unknown line",
         criterio({{"COMISSAO", Variant(2.0)}, {"CODIGO_LINHA", Variant("99")}}),
         {},
         false,
         "ATENÇÃO! Linha não encontrada! Por favor verifique!",
         "DBEdit2"},
        {"unknown product",
         criterio({{"COMISSAO", Variant(2.0)}, {"CODIGO_PRODUTO", Variant("9999")}}),
         {},
         false,
         "ATENÇÃO! Produto não encontrado! Por favor verifique!",
         "DBEdit3"},
        {"unknown region before the line",
         criterio({{"COMISSAO", Variant(2.0)},
                   {"SEQUENCIAL_REGIAO_VENDA", Variant(99.0)},
                   {"CODIGO_LINHA", Variant("99")}}),
         {},
         false,
         "ATENÇÃO! Região não encontrada! Por favor verifique!",
         "DBEdit1"},
        {"unknown customer",
         criterio({{"COMISSAO", Variant(2.0)},
                   {"SEQUENCIAL_REGIAO_VENDA", Variant(2.0)},
                   {"CODIGO_CLIENTE", Variant(999.0)}}),
         {},
         false,
         "ATENÇÃO! Cliente não encontrado! Por favor verifique!",
         "DBEdit4"},
        {"nothing informed and a rate of 0",
         criterio({{"COMISSAO", Variant(0.0)}}),
         {},
         false,
         "É necessário informar algum dos campos!",
         ""},
        {"cancelled price table",
         criterio({{"COMISSAO", Variant(2.0)}, {"NUMERO_TABELA", Variant(150.0)}}),
         {},
         false,
         "ATENÇÃO! Tabela Preço não encontrado! Por favor verifique!",
         "DBEdtCodTabelaPreco"},
        {"same combination stored, quoting its rate in the user's format",
         criterio({{"COMISSAO", Variant(4.0)},
                   {"SEQUENCIAL_REGIAO_VENDA", Variant(2.0)},
                   {"CODIGO_PRODUTO", Variant("1001")}}),
         Variant(3.5), false, duplicado, ""},
        {"same rate with a price table",
         criterio({{"COMISSAO", Variant(2.75)}, {"NUMERO_TABELA", Variant(100.0)}}),
         {},
         true,
         "Já existe um Critério de Comissão Fixa por Tabela de Preço com esta alíquota",
         ""},
    };
    for (const Caso& c : casos) {
        // The check writes keys into the row, so it works on a copy of the constant case.
        Linha linha = c.linha;
        Gravados gravados;
        gravados.comissaoDuplicada = c.duplicada;
        // For the last case this stores a criterion with the id 4, price table 1 and the rate
        // 2.75, which the row with table 100 then repeats.
        if (c.repetida) gravados.repete(linha);
        Tabelas tabelas;
        // The lambda holds tabelas by reference, so the lookups go to this object even if the
        // callable itself is copied.
        ValidacaoCriterioFixo v(
            linha, [&](auto&&... a) { return tabelas(a...); }, gravados);
        const std::optional<RecusaCriterio> r = v.valida();
        // The lines below dereference the result, so the test must stop here if the row was
        // accepted.
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r->tipo, TMsgDlgType::mtError) << c.nome;
        EXPECT_EQ(r->titulo, "Atenção") << c.nome;
        EXPECT_EQ(r->foco, c.foco) << c.nome;
    }
}

TEST(ValidacaoCriterioFixo, AcceptedRowsStoreTheirKeysAndAskForTheirCombination) {
    struct Caso {
        const char* nome;
        Linha linha;
        bool repetida; // another row of the type has the same rate and a price table
        // Just the fields to compare after the check; other fields of the row are not looked at.
        QHash<QString, Variant> esperado;
    };
    // In two cases a stored price table criterion has the same rate, yet the row passes because it
    // names no price table itself. The row with cleared codes starts with the old keys 1 and 1,
    // which must become null and not survive without their codes.
    const Caso casos[] = {
        {"type-wide criterion: nothing but a rate",
         criterio({{"COMISSAO", Variant(5.0)}}),
         true,
         {{"SEQUENCIAL_LINHA", Variant()},
          {"SEQUENCIAL_PRODUTO", Variant()},
          {"SEQUENCIAL_TABELA_PRECO", Variant()}}},
        {"line and product codes become their keys",
         criterio({{"COMISSAO", Variant(3.0)},
                   {"CODIGO_LINHA", Variant("04")},
                   {"CODIGO_PRODUTO", Variant("1001")}}),
         false,
         {{"SEQUENCIAL_LINHA", Variant(4.0)}, {"SEQUENCIAL_PRODUTO", Variant(1.0)}}},
        {"cleared codes and table number store null",
         criterio({{"COMISSAO", Variant(3.0)},
                   {"CODIGO_CLIENTE", Variant(4.0)},
                   {"CODIGO_LINHA", Variant("")},
                   {"SEQUENCIAL_LINHA", Variant(1.0)},
                   {"NUMERO_TABELA", Variant()},
                   {"SEQUENCIAL_TABELA_PRECO", Variant(1.0)}}),
         true,
         {{"SEQUENCIAL_LINHA", Variant()}, {"SEQUENCIAL_TABELA_PRECO", Variant()}}},
        {"a price table of its own rate",
         criterio({{"COMISSAO", Variant(2.0)}, {"NUMERO_TABELA", Variant(100.0)}}),
         false,
         {{"SEQUENCIAL_TABELA_PRECO", Variant(1.0)}}},
    };
    for (const Caso& c : casos) {
        Linha linha = c.linha;
        Gravados gravados;
        if (c.repetida) gravados.repete(linha);
        Tabelas tabelas;
        ValidacaoCriterioFixo v(
            linha, [&](auto&&... a) { return tabelas(a...); }, gravados);
        // An empty result means that the row was accepted.
        EXPECT_FALSE(v.valida()) << c.nome;
        // A field missing from the row also reads as null here. The case with cleared codes is the
        // one that proves a key was really emptied, since it starts with values.
        for (auto it = c.esperado.begin(); it != c.esperado.end(); ++it)
            EXPECT_EQ(linha.campos.value(it.key()), it.value()) << c.nome << " " << it.key().toStdString();
        // An accepted row must have asked for its combination exactly once.
        ASSERT_EQ(gravados.perguntas.size(), 1) << c.nome;
    }

    // The combination asked for carries every key with nulls as 0, and the row's own id to leave it out.
    Linha linha = criterio({{"COMISSAO", Variant(3.0)},
                            {"SEQUENCIAL_REGIAO_VENDA", Variant(2.0)},
                            {"CODIGO_PRODUTO", Variant("1001")}});
    // A new object, so that the first recorded question belongs to this row.
    Gravados gravados;
    Tabelas tabelas;
    ValidacaoCriterioFixo v(
        linha, [&](auto&&... a) { return tabelas(a...); }, gravados);
    ASSERT_FALSE(v.valida());
    const ChaveCriterioFixo& k = gravados.perguntas.at(0);
    // The numbers tell the fields apart: product code 1001 has become key 1, while the 1001 in
    // idCriterio is the row's own id. Line, customer and price table were not given and are asked
    // for as 0.
    EXPECT_EQ(k.idTipoComissao, 1);
    EXPECT_EQ(k.regiaoVenda, 2);
    EXPECT_EQ(k.linha, 0);
    EXPECT_EQ(k.produto, 1);
    EXPECT_EQ(k.cliente, 0);
    EXPECT_EQ(k.tabelaPreco, 0);
    EXPECT_EQ(k.idCriterio, 1001);
}

// The same rate is refused only beside another criterion that has a price table, whichever was stored
// first: a type-wide rate does not block a table of the same rate, nor the other way round.
TEST(ValidacaoCriterioFixo, SameRateCountsOnlyCriteriaWithAPriceTable) {
    // The values are the id of the criterion, its rate and the key of its price table, where 0
    // means no table.
    const CriterioFixoGravado geral2{5, 2, 0};
    const CriterioFixoGravado tabela2{4, 2, 1};
    const CriterioFixoGravado tabela275{4, 2.75, 1};
    // The rate 0 is how a stored null rate arrives here, so a new rate of 0 counts as a repetition
    // of it.
    const CriterioFixoGravado tabelaSemTaxa{6, 0, 3};
    struct Caso {
        const char* nome;
        QList<CriterioFixoGravado> gravados;
        double comissao;
        double idCriterio;
        bool repetida;
    };
    // The second and third cases differ only in the id of the row. With 1001 the stored criterion
    // 4 is another row and its rate of 2 is a repetition; with 4 it is the row itself, which must
    // not block its own change.
    const Caso casos[] = {
        {"only a type-wide criterion with the rate", {geral2}, 2, 1001, false},
        {"a table criterion with the rate", {geral2, tabela2}, 2, 1001, true},
        {"the table criterion is the row itself", {geral2, tabela2}, 2, 4, false},
        {"a table criterion with another rate", {geral2, tabela275}, 2, 1001, false},
        {"a stored null rate counts as 0", {tabelaSemTaxa}, 0, 1001, true},
        {"nothing stored", {}, 2, 1001, false},
    };
    // This rule is called directly with a list, a rate and an id, so it needs neither a row nor a
    // lookup.
    for (const Caso& c : casos)
        EXPECT_EQ(ValidacaoCriterioFixo::mesmaAliquotaComTabela(c.gravados, c.comissao, c.idCriterio),
                  c.repetida)
            << c.nome;

    // Through the whole check: a 2 % table criterion beside a type-wide 2 % passes, and so does a
    // type-wide 2 % beside a 2 % table criterion (a row without a table is not compared at all).
    for (const auto& [nome, linha, gravado] :
         {std::tuple{"table after type-wide",
                     criterio({{"COMISSAO", Variant(2.0)}, {"NUMERO_TABELA", Variant(100.0)}}), geral2},
          std::tuple{"type-wide after table", criterio({{"COMISSAO", Variant(2.0)}}), tabela2}}) {
        // The element of the list is constant and the check changes its row, hence the copy.
        Linha l = linha;
        Gravados gravados;
        // The opposite criterion is the only one stored, so a refusal could only come from
        // comparing the pair.
        gravados.criterios = {gravado};
        Tabelas tabelas;
        ValidacaoCriterioFixo v(
            l, [&](auto&&... a) { return tabelas(a...); }, gravados);
        EXPECT_FALSE(v.valida()) << nome;
    }
}

TEST(ValidacaoCriterioSobrePreco, CodesBecomeKeysAndUnknownOnesAreRefused) {
    struct Caso {
        const char* nome;
        QString linha;
        QString condicao;
        QString mensagem; // empty: accepted
        QString foco;
        // The keys expected after an accepted row. For a refused row they are left empty and not
        // compared.
        Variant sequencialLinha;
        Variant sequencialCondicao;
    };
    const Caso casos[] = {
        {"both known", "01", "001", "", "", Variant(1.0), Variant(1.0)},
        {"both empty store null", "", "", "", "", Variant(), Variant()},
        {"unknown line",
         "77",
         "001",
         "ATENÇÃO! Linha não encontrada! Por favor verifique!",
         "DBEdit1",
         {},
         {}},
        {"unknown condition",
         "01",
         "999",
         "ATENÇÃO! Condição de Pagamento não encontrada! Por favor verifique!",
         "DBEdit2",
         {},
         {}},
    };
    for (const Caso& c : casos) {
        Linha l;
        // An empty line code is passed as null, but an empty condition code stays an empty string.
        // Both forms of "no code" must clear the key.
        l.campos["CODIGO_LINHA"] = c.linha.isEmpty() ? Variant() : Variant(c.linha);
        l.campos["CODIGO_CONDICAO_PAGAMENTO"] = Variant(c.condicao);
        // The old keys 6 and 5 differ from the key 1 that the known codes give. The result
        // therefore shows whether a key was replaced, cleared or left as it was.
        l.campos["SEQUENCIAL_LINHA"] = Variant(6.0);
        l.campos["SEQUENCIAL_CONDICAO_PAGAMENTO"] = Variant(5.0);
        Tabelas tabelas;
        ValidacaoCriterioSobrePreco v(l, [&](auto&&... a) { return tabelas(a...); });
        const std::optional<RecusaCriterio> r = v.valida();
        // An empty message marks a case that must pass, and only then are the keys compared.
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(r) << c.nome;
            EXPECT_EQ(l.campos["SEQUENCIAL_LINHA"], c.sequencialLinha) << c.nome;
            EXPECT_EQ(l.campos["SEQUENCIAL_CONDICAO_PAGAMENTO"], c.sequencialCondicao) << c.nome;
        } else {
            ASSERT_TRUE(r) << c.nome;
            EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
            EXPECT_EQ(r->titulo, "Atenção") << c.nome;
            EXPECT_EQ(r->foco, c.foco) << c.nome;
        }
    }
}

TEST(ValidacaoImposto, TypeKindAndWithholdingMustExistAClearedWithholdingStoresNull) {
    struct Caso {
        const char* nome;
        Variant tipo;
        Variant especie;
        Variant retencao;
        QString mensagem; // empty: accepted
        QString foco;
        // The keys expected after an accepted row; refused cases leave them empty and they are not
        // compared.
        Variant sequencialEspecie;
        Variant idRetencao;
    };
    // Unknown codes are not all treated alike. Withholding code 1234 is refused, but kind code 77
    // is accepted and leaves the old key 9 in place. An empty kind code is refused even though the
    // row still has that key, while an empty withholding code is allowed and replaces the old key
    // 3 with null.
    const Caso casos[] = {
        {"known codes become keys", Variant(1.0), Variant(14.0), Variant(8045.0), "", "", Variant(5.0),
         Variant(1.0)},
        {"cleared withholding code stores null", Variant(1.0), Variant(14.0), Variant(), "", "", Variant(5.0),
         Variant()},
        {"unknown withholding code",
         Variant(1.0),
         Variant(14.0),
         Variant(1234.0),
         "Código de Retenção não cadastrado no Sistema!",
         "DBEdit3",
         {},
         {}},
        {"unknown kind code keeps the old kind", Variant(1.0), Variant(77.0), Variant(8045.0), "", "",
         Variant(9.0), Variant(1.0)},
        {"no tax type",
         Variant(),
         Variant(14.0),
         Variant(),
         "Tipo de Imposto não cadastrado no Sistema!",
         "DBEdit1",
         {},
         {}},
        {"unknown tax type",
         Variant(999.0),
         Variant(14.0),
         Variant(),
         "Tipo de Imposto não cadastrado no Sistema!",
         "DBEdit1",
         {},
         {}},
        {"no kind", Variant(1.0), Variant(), Variant(), "Espécie de Comissão inválida!", "DBEdit2", {}, {}},
    };
    for (const Caso& c : casos) {
        Linha l;
        l.campos["CODIGO_TIPO_IMPOSTO"] = c.tipo;
        l.campos["CODIGO_ESPECIE"] = c.especie;
        l.campos["CODIGO_RETENCAO"] = c.retencao;
        // The starting keys 9 and 3 differ from 5 and 1, the keys of the known codes, so a kept
        // key can be told from one that was looked up.
        l.campos["SEQUENCIAL_ESPECIE_COMISSAO"] = Variant(9.0);
        l.campos["ID_TIPO_RETENCAO_IRRF"] = Variant(3.0);
        Tabelas tabelas;
        ValidacaoImposto v(l, [&](auto&&... a) { return tabelas(a...); });
        const std::optional<RecusaCriterio> r = v.valida();
        if (c.mensagem.isEmpty()) {
            EXPECT_FALSE(r) << c.nome;
            EXPECT_EQ(l.campos["SEQUENCIAL_ESPECIE_COMISSAO"], c.sequencialEspecie) << c.nome;
            EXPECT_EQ(l.campos["ID_TIPO_RETENCAO_IRRF"], c.idRetencao) << c.nome;
        } else {
            ASSERT_TRUE(r) << c.nome;
            EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
            // These refusals are warnings, unlike those of the fixed criteria, which are errors.
            EXPECT_EQ(r->tipo, TMsgDlgType::mtWarning) << c.nome;
            EXPECT_EQ(r->foco, c.foco) << c.nome;
        }
    }

    // A kind rejected by the window has lost its key as well: the row is refused, not posted without it.
    Linha l;
    // The same unknown code 77 as in the accepted case above, but this row has no
    // SEQUENCIAL_ESPECIE_COMISSAO. With no old key to fall back on it must be refused.
    l.campos["CODIGO_TIPO_IMPOSTO"] = Variant(1.0);
    l.campos["CODIGO_ESPECIE"] = Variant(77.0);
    Tabelas tabelas;
    ValidacaoImposto v(l, [&](auto&&... a) { return tabelas(a...); });
    ASSERT_TRUE(v.valida());
}

TEST(RegraVariavel, DefaultsDescriptionsAndKeys) {
    // An empty kind gets the same text as MI. These texts are not the ones in the list of choices:
    // LU is "Margem de Lucro(Tabela Preços)" here and "Margem Lucro" there.
    const std::pair<QString, QString> descricoes[] = {
        {"IN", "Inadimplência"},
        {"CO", "Cobertura de Cadastro"},
        {"CA", "Cobertura de Cota"},
        {"VI", "Positivação de Visitas"},
        {"LU", "Margem de Lucro(Tabela Preços)"},
        {"EX", "Cobertura Cota - Prêmio Extra"},
        {"MI", "Cobertura Cota - MIX"},
        {"", "Cobertura Cota - MIX"},
    };
    for (const auto& [tipo, descricao] : descricoes)
        EXPECT_EQ(RegraVariavel::descricaoInicial(tipo), descricao) << tipo.toStdString();

    // The row has no TIPO, as is the case just after an insert, so the defaults have to work
    // without a kind.
    Linha nova;
    RegraVariavel::preenchePadroes(nova);
    EXPECT_EQ(nova.campos["DESCRICAO"].asString(), "Cobertura Cota - MIX")
        << "inserted before its kind is set";
    // The amounts must be a real 0; a field left null would read as an empty Variant.
    EXPECT_EQ(nova.campos["PREMIO"], Variant(0.0));
    EXPECT_EQ(nova.campos["VALOR_PREMIO"], Variant(0.0));
    EXPECT_EQ(nova.campos["TIPO_PREMIO"].asString(), "F");
    EXPECT_EQ(nova.campos["TIPO_VALOR_PREMIO"].asString(), "C");

    // Position 4 is also the index of the LU button in the window, so changing the order of this
    // list would change what the buttons store.
    const RegraVariavel::Escolha& lucro = RegraVariavel::escolhas().at(4);
    EXPECT_EQ(lucro.valor, "LU");
    EXPECT_EQ(lucro.descricao, "Margem Lucro");

    Linha regra;
    regra.campos["CODIGO_LINHA"] = Variant("01");
    // The code of the kind is in a field whose name has an accent, and the key must be spelled the
    // same way here. Code 14 leads to key 5.
    regra.campos["CÓDIGO"] = Variant(14.0);
    Tabelas tabelas;
    // Both calls below use this one lookup.
    auto busca = [&](auto&&... a) { return tabelas(a...); };
    // An empty result lets the row be stored. The same call has also written the two keys into the
    // row, which the next lines check.
    EXPECT_FALSE(RegraVariavel::antesDeGravar(regra, busca));
    EXPECT_EQ(regra.campos["SEQUENCIAL_LINHA"], Variant(1.0));
    EXPECT_EQ(regra.campos["SEQUENCIAL_ESPECIE_COMISSAO"], Variant(5.0));
    regra.campos["CODIGO_LINHA"] = Variant("77");
    const std::optional<RecusaCriterio> r = RegraVariavel::antesDeGravar(regra, busca);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->foco, "DBEdit5");
}
