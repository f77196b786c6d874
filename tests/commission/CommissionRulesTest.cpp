// The commission type rules that need no window: the methods of apuration with what each shows, and the
// validation of a type record before it is posted.
#include "commission/MetodoApuracao.h"
#include "commission/ValidacaoTipoComissao.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

// A method's number is its position in the item list, and the letters follow the same order:
// "Sobre Preço" is 1 and "O", "Margem" is 3 and "M". letra and indice must undo each other for 0
// to 6.
TEST(MetodoApuracao, ItemsLettersAndTabs) {
    EXPECT_EQ(MetodoApuracao::itens(),
              (QStringList{"Padrão", "Sobre Preço", "Repasse", "Margem", "Porcentagem do Sobre Preço",
                           "Variável", "Volume Recebido Período"}));
    const QString letras = "SORMPVL";
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(MetodoApuracao::letra(i), letras.mid(i, 1));
        EXPECT_EQ(MetodoApuracao::indice(letras.mid(i, 1)), i);
    }
    // Outside the list there is no exception: a bad number gives an empty letter and an unknown
    // letter gives -1.
    EXPECT_EQ(MetodoApuracao::letra(-1), "");
    EXPECT_EQ(MetodoApuracao::letra(7), "");
    EXPECT_EQ(MetodoApuracao::indice("X"), -1);

    // Fixed+variable, over-price criteria, financial, margin criteria, volume, over-price panel, flag forced,
    // rate locked.
    struct Linha {
        int metodo;
        AbasDoMetodo abas;
    };
    // Methods 0 to 3 each switch on a single item. Method 4 combines the over-price criteria and
    // panel and forces the flag, while 5 and 6 share the volume tab, the over-price panel and a
    // locked rate.
    const Linha tabela[] = {
        {0, {true, false, false, false, false, false, false, false}},
        {1, {false, true, false, false, false, false, false, false}},
        {2, {false, false, true, false, false, false, false, false}},
        {3, {false, false, false, true, false, false, false, false}},
        {4, {false, true, false, false, false, true, true, false}},
        {5, {false, false, false, false, true, true, false, true}},
        {6, {false, false, false, false, true, true, false, true}},
    };
    for (const Linha& l : tabela)
        EXPECT_EQ(AbasDoMetodo::para(l.metodo), l.abas) << "method " << l.metodo;
}

namespace {

// A type record in memory, its values as stored (none: a new record), the code edits' texts and the
// controls the window locks; field names compare in capitals.
class Registro : public RegistroTipoComissao {
public:
    // Keys are in capitals. The tests reach into this hash directly, without the conversion the
    // methods make, so they must spell field names in capitals themselves.
    QHash<QString, Variant> campos;
    QHash<QString, Variant> originais;
    // Edit names, here and in `travados`, are compared exactly as written.
    QHash<QString, QString> edits;
    QSet<QString> travados;

    // A field that was never set reads as a default Variant, which is how the tests express a null
    // column.
    Variant valor(const QString& campo) const override { return campos.value(campo.toUpper()); }
    void define(const QString& campo, const Variant& v) override { campos[campo.toUpper()] = v; }
    Variant valorOriginal(const QString& campo) const override { return originais.value(campo.toUpper()); }
    QString textoDoControle(const QString& controle) const override { return edits.value(controle); }
    bool controleTravado(const QString& controle) const override { return travados.contains(controle); }

    // Imitates a code typed in the window by filling both the field and the edit's text. With code
    // 10, the field holds the number 10 and the edit the text "10".
    void especie(const QString& edit, const QString& campoCodigo, double codigo) {
        campos[campoCodigo] = Variant(codigo);
        edits[edit] = QString::number(codigo);
    }
};

// The demo kinds: code -> (sequential, operation, visible).
struct Especie {
    double sequencial;
    QString operacao;
    bool visivel;
};
// The kinds cover the ways a check can pass or fail: 10 is a visible credit, 20 and 21 visible
// debits, 14 and 23 a credit and a debit hidden from sales, and 40 the statement kind. Their
// sequential numbers differ from the codes, so a code stored in place of a sequential number is
// noticed.
const QHash<double, Especie> kEspecies{{10, {1, "C", true}}, {14, {5, "C", false}}, {20, {6, "D", true}},
                                       {21, {7, "D", true}}, {23, {9, "D", false}}, {40, {17, "M", true}}};

// Answers lookups of the kind and title kind tables by their conditions, and records every call.
struct Busca {
    QStringList chamadas;
    // Stands in for the database without parsing SQL: it looks for fixed fragments in the
    // condition text. If the validation spells a condition differently, for instance without the
    // spaces around the equals sign, the filter is skipped here and the tests change meaning.
    Variant operator()(const QString& tabela, const QString& retorno, const QString&, const QString& condicao,
                       const Variant& chave) {
        // Each call is kept as "returned field|condition|key", the form in which the tests look it
        // up.
        chamadas << QString("%1|%2|%3").arg(retorno, condicao, chave.asString());
        // For title kinds just "DM" exists, and its sequential number is 1.
        if (tabela.compare("TALVO_FIN.especie_titulo", Qt::CaseInsensitive) == 0)
            return chave.asString() == "DM" ? Variant(1.0) : Variant();
        const auto it = kEspecies.find(chave.asFloat());
        if (it == kEspecies.end()) return {};
        const bool visivelExigido = condicao.contains("visibilidade_vendas = 1");
        // A condition that names an operation hides kinds of any other. Code 10 asked for with
        // operacao = 'D' gives null, although the code exists.
        if (condicao.contains("operacao = '") && !condicao.contains("operacao = '" + it->operacao + "'"))
            return {};
        if (visivelExigido && !it->visivel) return {};
        // The same table answers two questions: code 40 gives "M" when the operation is asked for
        // and 17 otherwise.
        if (retorno.compare("operacao", Qt::CaseInsensitive) == 0) return Variant(it->operacao);
        return Variant(it->sequencial);
    }
};

// A record that passes validation. Tests start from it and change what they are about, so a
// refusal can be traced to that change. The payment kind is filled in because a record without one
// is refused; code 20 is a visible debit, as that check wants.
Registro valido() {
    Registro r;
    r.campos["DESCRICAO"] = Variant("Representante");
    r.campos["FATURAMENTO"] = Variant(30.0);
    r.campos["LIQUIDACAO"] = Variant(70.0);
    r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(0.0);
    r.especie("DBEdit7", "CODIGO_ESPECIE_PAGAMENTO", 20);
    return r;
}

// Runs the validation with single lookups only. `busca` is taken by reference so that the caller
// can read the recorded calls afterwards. An empty result means the record was accepted, and `r`
// then holds the fields the validation wrote.
std::optional<RecusaTipoComissao> valida(Registro& r, Busca& busca) {
    ValidacaoTipoComissao v(r, [&](auto&&... a) { return busca(a...); });
    return v.valida();
}

} // namespace

TEST(ValidacaoTipoComissao, TypedCodesBecomeSequentialNumbersAndEmptyOnesNull) {
    Registro r = valido();
    r.especie("DBEdit1", "CODIGO_ESPECIE_COMISSAO", 10);
    r.especie("DBEdit11", "CODIGO_ESPECIE_DEVOLUCAO", 21);
    // Set in the field alone, with no edit text, and still expected to be looked up, as is
    // CODIGO_ESPECIE below.
    r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(40.0);
    r.campos["CODIGO_ESPECIE"] = Variant("DM");
    // 27 is not among the demo kinds, so a lookup would have found nothing. Finding 27 unchanged
    // afterwards shows that this field is left as it is.
    r.campos["ESPECIE_COMISSAO_FUNDERSUL"] = Variant(27.0);
    Busca busca;
    EXPECT_FALSE(valida(r, busca));
    // Each code is replaced by its kind's sequential number from the demo table: 10 gives 1, 20
    // gives 6, 21 gives 7, 40 gives 17, and the title kind "DM" gives 1.
    EXPECT_EQ(r.campos["SEQUENCIAL_ESPECIE_COMISSAO"].asFloat(), 1);
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_PAGAMENTO"].asFloat(), 6);
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_DEVOLUCAO"].asFloat(), 7);
    EXPECT_EQ(r.campos["ESPECIE_CONTA_GRAFICA"].asFloat(), 17);
    EXPECT_EQ(r.campos["SEQ_ESPECIE_TIT_MARCHANT"].asFloat(), 1);
    EXPECT_TRUE(r.campos["ESPECIE_COMISSAO_VARIAVEL"].isNull()) << "not typed: looked up as 0, found nothing";
    // A kind left blank is still looked up, with key 0, and its condition here names the operation
    // without asking for visibility.
    EXPECT_TRUE(busca.chamadas.contains("Sequencial_Especie_Comissao|operacao = 'C'|0"));
    // The condition is matched to the letter, including the space at its end.
    EXPECT_TRUE(busca.chamadas.contains(
        "Sequencial_Especie_Comissao|operacao = 'D' and visibilidade_vendas = 1 |20"));
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_FUNDERSUL"].asFloat(), 27) << "the Fundersul kind keeps its code";
}

TEST(ValidacaoTipoComissao, RefusalsInOrderWithTheirTabsAndFocus) {
    // `aba` is the tab to open and `foco` the control to focus. An empty `aba` means the refusal
    // names no tab.
    struct Caso {
        const char* nome;
        std::function<void(Registro&)> prepara;
        QString mensagem;
        TMsgDlgType tipo;
        QString aba;
        QString foco;
    };
    // The ending shared by the messages for kinds that must be visible to sales.
    const QString semVisivel = " não encontrada ou não possui visibilidade para a comissão sobre vendas!";
    // The codes are picked to fail one check each: 14 is a hidden credit, 10 a credit where a
    // debit is wanted, 99 does not exist, 20 is a debit where the statement kind is wanted, and 23
    // is a hidden debit.
    const Caso casos[] = {
        {"blank description before anything else",
         [](Registro& r) {
             // The payment kind is removed as well, which would be refused on its own. Getting the
             // description's message shows that this check comes first, and that spaces alone
             // count as blank.
             r.campos["DESCRICAO"] = Variant("   ");
             r.edits.clear();
             r.campos.remove("CODIGO_ESPECIE_PAGAMENTO");
         },
         "A Descrição para o tipo de comissão deve ser informada.!", TMsgDlgType::mtWarning, "", "DBEdit2"},
        {"payment slip data names the four items",
         [](Registro& r) { r.campos["EMITE_BOLETO_NOTA"] = Variant(1.0); },
         "Os seguinte(s) campo(s): Empresa do título, Empresa local do título, Espécie Cobrança para o "
         "título do "
         "agente e Espécie do Título do cliente que se encontram na aba Finenceiro, devem ser informados "
         "quando "
         "parametro Gera Boleto Para Cliente estiver selecionado!",
         TMsgDlgType::mtInformation, "TSFinanceiro", "CBGeraBoletoCliente"},
        {"only the customer's title kind missing",
         [](Registro& r) {
             // The other three items are filled in, so the message must name just the one left, in
             // different wording from the case where all are missing.
             r.campos["EMITE_BOLETO_NOTA"] = Variant(1.0);
             r.campos["CODIGO_EMPRESA_TIT_MARCHANT"] = Variant(1.0);
             r.campos["CODIGO_EMP_LOCAL_TIT_MARCHANT"] = Variant(1.0);
             r.campos["SEQ_ESPECIE_COBRANCA_MARCHANT"] = Variant(3.0);
         },
         "Os seguinte(s) campo(s): Espécie Título do cliente que se encontram na aba Finenceiro, devem ser "
         "informados quando parametro Gera Boleto Para Cliente estiver selecionado!",
         TMsgDlgType::mtInformation, "TSFinanceiro", "CBGeraBoletoCliente"},
        {"fixed kind without sales visibility",
         [](Registro& r) { r.especie("DBEdit1", "CODIGO_ESPECIE_COMISSAO", 14); },
         "Espécie de Comissão Fixa" + semVisivel, TMsgDlgType::mtError, "", "DBEdit1"},
        {"no payment kind at all (checked as typed)",
         [](Registro& r) {
             // Both the field and the edit's text must go, because valido() filled in the two
             // together.
             r.campos.remove("CODIGO_ESPECIE_PAGAMENTO");
             r.edits.clear();
         },
         "Espécie de Comissão de Pagamento (Fechamento)" + semVisivel, TMsgDlgType::mtError, "TabSheet2",
         "DBEdit7"},
        {"reversal kind of the wrong operation",
         [](Registro& r) { r.especie("DBEdit13", "CODIGO_ESPECIE_ESTORNO", 10); },
         "Espécie de Comissão de Estorno Comissão" + semVisivel, TMsgDlgType::mtError, "TabSheet2",
         "DBEdit13"},
        {"price below table must be a debit",
         [](Registro& r) { r.especie("DBEdit12", "CD_ESPECIE_PRECO_ABAIXO_TABELA", 10); },
         "Espécie de Comissão de Preço Abaixo Tabela não encontrada ou não possui operação de débito para a "
         "comissão "
         "sobre vendas!",
         TMsgDlgType::mtError, "", "DBEdit12"},
        {"statement account unknown",
         [](Registro& r) { r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(99.0); },
         "Espécie de Comissão Conta Gráfica (Demonstrativo) não Cadastrada no Sistema!", TMsgDlgType::mtError,
         "", "DBEdit17"},
        {"statement account of a debit kind",
         [](Registro& r) { r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(20.0); },
         "Conta Gráfica informada não é da espécie Demonstrativo! ", TMsgDlgType::mtError, "", "DBEdit17"},
        {"GNRE kind without visibility",
         [](Registro& r) { r.especie("dbeEstornoGNRE", "CODIGO_ESPECIE_DEV_GNRE", 23); },
         "Espécie de Comissão de Estorno de GNRE" + semVisivel, TMsgDlgType::mtError, "", "dbeEstornoGNRE"},
        {"billing above 100",
         [](Registro& r) {
             // The limit applies to each share by itself: 120 is refused even with the other share
             // at 0.
             r.campos["FATURAMENTO"] = Variant(120.0);
             r.campos["LIQUIDACAO"] = Variant(0.0);
         },
         "Porcentagem sobre Faturamento Excede 100%", TMsgDlgType::mtError, "TabSheet2", "DBEdit5"},
        {"settlement above 100", [](Registro& r) { r.campos["LIQUIDACAO"] = Variant(100.5); },
         "Porcentagem sobre Liquidação Excede 100%", TMsgDlgType::mtError, "TabSheet2", "DBEdit6"},
        {"billing below 0", [](Registro& r) { r.campos["FATURAMENTO"] = Variant(-0.01); },
         "Porcentagem sobre Faturamento Menor 0%", TMsgDlgType::mtError, "TabSheet2", "DBEdit5"},
        {"settlement below 0", [](Registro& r) { r.campos["LIQUIDACAO"] = Variant(-5.0); },
         "Porcentagem sobre Liquidação Menor 0%", TMsgDlgType::mtError, "TabSheet2", "DBEdit6"},
        {"no payment split",
         [](Registro& r) {
             // One share is 0 and the other null, and the pair is still refused as no split, so a
             // null counts like a zero here.
             r.campos["FATURAMENTO"] = Variant(0.0);
             r.campos["LIQUIDACAO"] = Variant();
         },
         "Informe as parametrizações no grupo \"Forma de Pagamento\" na aba \"Parâmetros\".! ",
         TMsgDlgType::mtWarning, "TabSheet2", "DBEdit5"},
        {"over-price flag without a rate",
         [](Registro& r) { r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(1.0); },
         "Por favor informe um percentual de Aliquota Sobre Preço maior que zero .!", TMsgDlgType::mtWarning,
         "TabSheet2", "DBEDT_AliquotaPreco"},
        {"over-price rate above 100",
         [](Registro& r) {
             // The flag has to be on for the rate to matter. This refusal carries neither a tab
             // nor a control to focus.
             r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(1.0);
             r.campos["ALIQUOTA_SOBREPRECO"] = Variant(101.0);
         },
         "Porcentagem de Aliquota Sobre Preço Excede 100%.!", TMsgDlgType::mtError, "", ""},
    };
    for (const Caso& c : casos) {
        // A new record and a new lookup for each case, since validation writes fields and the
        // calls accumulate.
        Registro r = valido();
        c.prepara(r);
        Busca busca;
        const auto recusa = valida(r, busca);
        // Stops the test when there is no refusal, because the lines below read through the
        // optional.
        ASSERT_TRUE(recusa) << c.nome;
        EXPECT_EQ(recusa->mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(recusa->tipo, c.tipo) << c.nome;
        EXPECT_EQ(recusa->aba, c.aba) << c.nome;
        EXPECT_EQ(recusa->foco, c.foco) << c.nome;
    }
}

// Given a way to make several lookups at once, the validation asks for all of them up front (one exchange
// with a distant server) and decides exactly as it does asking one at a time.
TEST(ValidacaoTipoComissao, LookupsAskedTogetherDecideAsLookupsOneAtATime) {
    // Covers an untouched valid record, one with many codes to look up, refusals that depend on a
    // looked-up kind, and an empty description, which can be refused without a lookup.
    const std::function<void(Registro&)> registros[] = {
        [](Registro&) {},
        [](Registro& r) {
            r.especie("DBEdit1", "CODIGO_ESPECIE_COMISSAO", 10);
            r.especie("DBEdit11", "CODIGO_ESPECIE_DEVOLUCAO", 21);
            r.especie("dbeEstornoGNRE", "CODIGO_ESPECIE_DEV_GNRE", 20);
            r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(40.0);
            r.campos["CODIGO_ESPECIE"] = Variant("DM");
        },
        [](Registro& r) { r.especie("DBEdit13", "CODIGO_ESPECIE_ESTORNO", 10); },
        [](Registro& r) { r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(20.0); },
        [](Registro& r) { r.especie("dbeEstornoGNRE", "CODIGO_ESPECIE_DEV_GNRE", 23); },
        [](Registro& r) { r.campos["DESCRICAO"] = Variant(""); },
    };
    for (size_t i = 0; i < std::size(registros); ++i) {
        // Two equal records, one for each way of asking, because validation changes the record it
        // is given.
        Registro sozinho = valido(), junto = valido();
        registros[i](sozinho);
        registros[i](junto);
        // `uma` records the calls made one at a time and `respostas` those answered in the batch.
        // `avulsas` records single calls made although a batch was available, and must stay empty.
        Busca uma, respostas;
        const auto esperada = valida(sozinho, uma);
        Busca avulsas;
        int trocas = 0;
        ValidacaoTipoComissao v(
            junto, [&](auto&&... a) { return avulsas(a...); },
            [&](const QList<PedidoDeBusca>& pedidos) {
                ++trocas;
                QList<Variant> valores;
                // Answers go back one per request and in the same order, so a value is matched to
                // its request by position.
                for (const PedidoDeBusca& p : pedidos)
                    valores << respostas(p.tabela, p.campoRetorno, p.campoChave, p.condicao, p.valorChave);
                return valores;
            });
        const auto recusa = v.valida();
        ASSERT_EQ(recusa.has_value(), esperada.has_value()) << "record " << i;
        if (recusa) {
            EXPECT_EQ(recusa->mensagem, esperada->mensagem) << "record " << i;
        }
        // Compares all fields, so both ways must also write the same values, even on a record that
        // ends up refused.
        EXPECT_EQ(junto.campos, sozinho.campos) << "record " << i;
        EXPECT_EQ(avulsas.chamadas, QStringList()) << "record " << i << ": a lookup not asked up front";
        // The check runs in one direction only. Asking one at a time can stop at the first
        // refusal, while the batch is put together beforehand and may hold more requests.
        for (const QString& chamada : uma.chamadas)
            EXPECT_TRUE(respostas.chamadas.contains(chamada))
                << "record " << i << ": " << chamada.toStdString();
        // At most one exchange, and none when the one-at-a-time run had nothing to look up, as
        // when the description already fails.
        EXPECT_EQ(trocas, uma.chamadas.isEmpty() ? 0 : 1) << "record " << i;
    }
}

// Both limits belong to the valid range: 0 and 100 pass, while 100.01 and -0.5 are refused. The
// field name given is placed in the message as it is.
TEST(ValidacaoTipoComissao, PaymentShareOutsideZeroToHundred) {
    EXPECT_EQ(ValidacaoTipoComissao::percentualForaDaFaixa("Faturamento", 100.01),
              "Porcentagem sobre Faturamento Excede 100%");
    EXPECT_EQ(ValidacaoTipoComissao::percentualForaDaFaixa("Liquidação", -0.5),
              "Porcentagem sobre Liquidação Menor 0%");
    EXPECT_EQ(ValidacaoTipoComissao::percentualForaDaFaixa("Faturamento", 0), std::nullopt);
    EXPECT_EQ(ValidacaoTipoComissao::percentualForaDaFaixa("Faturamento", 100), std::nullopt);
}

// The window locks the method's settings of an existing type, and some kind rows by configuration or
// method: a stored value there that fails its check must not keep the type from being saved, while a
// value changed in the window, or one the user can still reach, is refused as before.
TEST(ValidacaoTipoComissao, LockedControlsRefuseOnlyChangedValues) {
    // These sets name the controls that belong to one check. The cases lock the whole set or part
    // of it, because one control left open is enough for the user to correct the value.
    const QSet<QString> split{"DBEdit5", "DBEdit6"};
    const QSet<QString> sobrePreco{"DBCHK_AliquotaSobrePreco", "DBEDT_AliquotaPreco"};
    const QString semSplit =
        "Informe as parametrizações no grupo \"Forma de Pagamento\" na aba \"Parâmetros\".! ";
    const QString semAliquota = "Por favor informe um percentual de Aliquota Sobre Preço maior que zero .!";
    const QString gnre = "Espécie de Comissão de Estorno de GNRE não encontrada ou não possui visibilidade "
                         "para a comissão sobre vendas!";
    struct Caso {
        const char* nome;
        std::function<void(Registro&)> prepara; // runs on a record stored as it is (originals = values)
        QSet<QString> travados;
        std::optional<QString> mensagem;
    };
    // Writes the same value as current and as stored, which is what makes it count as unchanged.
    // The cases that need a change call this first and then alter the stored side.
    auto semDivisao = [](Registro& r) {
        r.campos["FATURAMENTO"] = r.originais["FATURAMENTO"] = Variant(0.0);
        r.campos["LIQUIDACAO"] = r.originais["LIQUIDACAO"] = Variant(0.0);
    };
    auto sobrePrecoSemAliquota = [](Registro& r) {
        r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = r.originais["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(1.0);
        r.campos["ALIQUOTA_SOBREPRECO"] = r.originais["ALIQUOTA_SOBREPRECO"] = Variant(0.0);
    };
    // Code 23 is a debit without sales visibility, so it fails the GNRE check unless the lock
    // excuses it.
    auto gnreInvisivel = [](Registro& r) {
        r.especie("dbeEstornoGNRE", "CODIGO_ESPECIE_DEV_GNRE", 23);
        r.originais["CODIGO_ESPECIE_DEV_GNRE"] = Variant(23.0);
    };
    // A stored bad value is let through when it is unchanged and its controls are locked. Take the
    // 0/0 split: with both edits locked it is accepted, with only DBEdit5 locked it is refused,
    // and with both locked but a stored settlement of 100 it is refused again.
    const Caso casos[] = {
        {"stored 0/0 split, split locked", semDivisao, split, std::nullopt},
        {"stored 0/0 split read as whole numbers",
         [](Registro& r) {
             r.campos["FATURAMENTO"] = Variant(0.0);
             r.campos["LIQUIDACAO"] = Variant(0.0);
             // The stored side holds integers and the current side floating-point numbers. They
             // must compare as equal, or an untouched 0 would look like a change and be refused.
             r.originais["FATURAMENTO"] = Variant(0);
             r.originais["LIQUIDACAO"] = Variant(0);
         },
         split, std::nullopt},
        {"stored 0/0 split, settlement still open", semDivisao, {"DBEdit5"}, semSplit},
        {"0/0 split reached in the window",
         [&](Registro& r) {
             // The settlement went from 100 to 0, so the lock does not excuse it.
             semDivisao(r);
             r.originais["LIQUIDACAO"] = Variant(100.0);
         },
         split, semSplit},
        {"0/0 split of a new type with the split disabled",
         [&](Registro& r) {
             // Without originals the record is a new one: there is no stored value to tolerate,
             // and the locked split is refused.
             semDivisao(r);
             r.originais.clear();
         },
         split, semSplit},
        {"stored billing above 100, locked",
         [](Registro& r) { r.campos["FATURAMENTO"] = r.originais["FATURAMENTO"] = Variant(120.0); }, split,
         std::nullopt},
        {"billing above 100 typed in an open edit",
         [](Registro& r) { r.campos["FATURAMENTO"] = Variant(120.0); },
         {},
         "Porcentagem sobre Faturamento Excede 100%"},
        {"stored over-price flag with rate 0, locked", sobrePrecoSemAliquota, sobrePreco, std::nullopt},
        {"stored over-price flag with rate 0, rate open",
         sobrePrecoSemAliquota,
         {"DBCHK_AliquotaSobrePreco"},
         semAliquota},
        {"over-price flag switched on in the window",
         [&](Registro& r) {
             // The rate of 0 is as stored, but the flag went from 0 to 1, and a change in either
             // of the two brings the check back.
             sobrePrecoSemAliquota(r);
             r.originais["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(0.0);
         },
         sobrePreco, semAliquota},
        {"stored over-price rate above 100, locked",
         [](Registro& r) {
             r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = r.originais["APLICAR_ALIQUOTA_SOBRE_PRECO"] =
                 Variant(1.0);
             r.campos["ALIQUOTA_SOBREPRECO"] = r.originais["ALIQUOTA_SOBREPRECO"] = Variant(150.0);
         },
         sobrePreco, std::nullopt},
        {"stored GNRE kind without visibility, row locked", gnreInvisivel, {"dbeEstornoGNRE"}, std::nullopt},
        {"stored GNRE kind without visibility, row open", gnreInvisivel, {}, gnre},
        {"GNRE kind changed in a locked row",
         [&](Registro& r) {
             gnreInvisivel(r);
             // The stored code was 26 and the current one is 23, so the value counts as changed
             // although the row is locked.
             r.originais["CODIGO_ESPECIE_DEV_GNRE"] = Variant(26.0);
         },
         {"dbeEstornoGNRE"},
         gnre},
        {"stored price-below kind of a credit, row locked",
         [](Registro& r) {
             // Code 10 is a credit where this check wants a debit, the same mistake that is
             // refused in the test of refusals above, where nothing is locked.
             r.especie("DBEdit12", "CD_ESPECIE_PRECO_ABAIXO_TABELA", 10);
             r.originais["CD_ESPECIE_PRECO_ABAIXO_TABELA"] = Variant(10.0);
         },
         {"DBEdit12"},
         std::nullopt},
    };
    for (const Caso& c : casos) {
        Registro r = valido();
        // Copied before `prepara` runs, so each case starts as an unchanged stored record and can
        // then alter either side.
        r.originais = r.campos;
        // A sequential number that no demo kind has. If validation overwrote the field, it would
        // no longer read 12.
        r.campos["ESPECIE_COMISSAO_DEB_GNRE"] = r.originais["ESPECIE_COMISSAO_DEB_GNRE"] = Variant(12.0);
        c.prepara(r);
        r.travados = c.travados;
        Busca busca;
        const auto recusa = valida(r, busca);
        // Turns the refusal into an optional message, so accepted and refused cases go through a
        // single comparison.
        EXPECT_EQ(recusa ? std::optional<QString>(recusa->mensagem) : std::nullopt, c.mensagem) << c.nome;
        // Concerns accepted records whose GNRE edit was filled in, such as the locked row with
        // code 23. The lookup for that code finds no visible kind, and the stored 12 must stay
        // rather than become null.
        if (!recusa && r.edits.contains("dbeEstornoGNRE")) {
            EXPECT_EQ(r.campos["ESPECIE_COMISSAO_DEB_GNRE"].asFloat(), 12) << c.nome << ": stored kind kept";
        }
    }
}
