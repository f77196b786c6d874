// The commission type rules that need no window: the methods of apuration with what each shows, and the
// validation of a type record before it is posted.
#include "commission/MetodoApuracao.h"
#include "commission/ValidacaoTipoComissao.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

using talvo::Variant;
using talvo::vcl::TMsgDlgType;

TEST(MetodoApuracao, ItemsLettersAndTabs) {
    EXPECT_EQ(MetodoApuracao::itens(),
              (QStringList{"Padrão", "Sobre Preço", "Repasse", "Margem", "Porcentagem do Sobre Preço",
                           "Variável", "Volume Recebido Período"}));
    const QString letras = "SORMPVL";
    for (int i = 0; i < letras.size(); ++i) {
        EXPECT_EQ(MetodoApuracao::letra(i), letras.mid(i, 1));
        EXPECT_EQ(MetodoApuracao::indice(letras.mid(i, 1)), i);
    }
    EXPECT_EQ(MetodoApuracao::letra(-1), "");
    EXPECT_EQ(MetodoApuracao::letra(7), "");
    EXPECT_EQ(MetodoApuracao::indice("X"), -1);

    // Fixed+variable, over-price criteria, financial, margin criteria, volume, over-price panel, flag forced,
    // rate locked.
    struct Linha {
        int metodo;
        AbasDoMetodo abas;
    };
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

// A type record in memory and the code edits' texts; field names compare in capitals.
class Registro : public RegistroTipoComissao {
public:
    QHash<QString, Variant> campos;
    QHash<QString, QString> edits;

    Variant valor(const QString& campo) const override { return campos.value(campo.toUpper()); }
    void define(const QString& campo, const Variant& v) override { campos[campo.toUpper()] = v; }
    QString textoDoControle(const QString& controle) const override { return edits.value(controle); }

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
const QHash<double, Especie> kEspecies{{10, {1, "C", true}}, {14, {5, "C", false}}, {20, {6, "D", true}},
                                       {21, {7, "D", true}}, {23, {9, "D", false}}, {40, {17, "M", true}}};

// Answers lookups of the kind and title kind tables by their conditions, and records every call.
struct Busca {
    QStringList chamadas;
    Variant operator()(const QString& tabela, const QString& retorno, const QString&, const QString& condicao,
                       const Variant& chave) {
        chamadas << QString("%1|%2|%3").arg(retorno, condicao, chave.asString());
        if (tabela.compare("TALVO_FIN.especie_titulo", Qt::CaseInsensitive) == 0)
            return chave.asString() == "DM" ? Variant(1.0) : Variant();
        const auto it = kEspecies.find(chave.asFloat());
        if (it == kEspecies.end()) return {};
        const bool visivelExigido = condicao.contains("visibilidade_vendas = 1");
        if (condicao.contains("operacao = '") && !condicao.contains("operacao = '" + it->operacao + "'"))
            return {};
        if (visivelExigido && !it->visivel) return {};
        if (retorno.compare("operacao", Qt::CaseInsensitive) == 0) return Variant(it->operacao);
        return Variant(it->sequencial);
    }
};

Registro valido() {
    Registro r;
    r.campos["DESCRICAO"] = Variant("Representante");
    r.campos["FATURAMENTO"] = Variant(30.0);
    r.campos["LIQUIDACAO"] = Variant(70.0);
    r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(0.0);
    r.especie("DBEdit7", "CODIGO_ESPECIE_PAGAMENTO", 20);
    return r;
}

std::optional<RecusaTipoComissao> valida(Registro& r, Busca& busca) {
    ValidacaoTipoComissao v(r, [&](auto&&... a) { return busca(a...); });
    return v.valida();
}

} // namespace

TEST(ValidacaoTipoComissao, TypedCodesBecomeSequentialNumbersAndEmptyOnesNull) {
    Registro r = valido();
    r.especie("DBEdit1", "CODIGO_ESPECIE_COMISSAO", 10);
    r.especie("DBEdit11", "CODIGO_ESPECIE_DEVOLUCAO", 21);
    r.campos["CODIGO_ESPECIE_CONTA_GRAFICA"] = Variant(40.0);
    r.campos["CODIGO_ESPECIE"] = Variant("DM");
    r.campos["ESPECIE_COMISSAO_FUNDERSUL"] = Variant(27.0);
    Busca busca;
    EXPECT_FALSE(valida(r, busca));
    EXPECT_EQ(r.campos["SEQUENCIAL_ESPECIE_COMISSAO"].asFloat(), 1);
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_PAGAMENTO"].asFloat(), 6);
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_DEVOLUCAO"].asFloat(), 7);
    EXPECT_EQ(r.campos["ESPECIE_CONTA_GRAFICA"].asFloat(), 17);
    EXPECT_EQ(r.campos["SEQ_ESPECIE_TIT_MARCHANT"].asFloat(), 1);
    EXPECT_TRUE(r.campos["ESPECIE_COMISSAO_VARIAVEL"].isNull()) << "not typed: looked up as 0, found nothing";
    EXPECT_TRUE(busca.chamadas.contains("Sequencial_Especie_Comissao|operacao = 'C'|0"));
    EXPECT_TRUE(busca.chamadas.contains(
        "Sequencial_Especie_Comissao|operacao = 'D' and visibilidade_vendas = 1 |20"));
    EXPECT_EQ(r.campos["ESPECIE_COMISSAO_FUNDERSUL"].asFloat(), 27) << "the Fundersul kind keeps its code";
}

TEST(ValidacaoTipoComissao, RefusalsInOrderWithTheirTabsAndFocus) {
    struct Caso {
        const char* nome;
        std::function<void(Registro&)> prepara;
        QString mensagem;
        TMsgDlgType tipo;
        QString aba;
        QString foco;
    };
    const QString semVisivel = " não encontrada ou não possui visibilidade para a comissão sobre vendas!";
    const Caso casos[] = {
        {"blank description before anything else",
         [](Registro& r) {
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
             r.campos["FATURAMENTO"] = Variant(120.0);
             r.campos["LIQUIDACAO"] = Variant(0.0);
         },
         "Porcentagem sobre Faturamento Excede 100%", TMsgDlgType::mtError, "TabSheet2", "DBEdit5"},
        {"settlement below 0", [](Registro& r) { r.campos["LIQUIDACAO"] = Variant(-5.0); },
         "Porcentagem sobre Liquidação Excede 100%", TMsgDlgType::mtError, "TabSheet2", "DBEdit6"},
        {"no payment split",
         [](Registro& r) {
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
             r.campos["APLICAR_ALIQUOTA_SOBRE_PRECO"] = Variant(1.0);
             r.campos["ALIQUOTA_SOBREPRECO"] = Variant(101.0);
         },
         "Porcentagem de Aliquota Sobre Preço Excede 100%.!", TMsgDlgType::mtError, "", ""},
    };
    for (const Caso& c : casos) {
        Registro r = valido();
        c.prepara(r);
        Busca busca;
        const auto recusa = valida(r, busca);
        ASSERT_TRUE(recusa) << c.nome;
        EXPECT_EQ(recusa->mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(recusa->tipo, c.tipo) << c.nome;
        EXPECT_EQ(recusa->aba, c.aba) << c.nome;
        EXPECT_EQ(recusa->foco, c.foco) << c.nome;
    }
}
