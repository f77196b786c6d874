/*
 * Supplies the kinds, default values and pre-post step of a variable commission rule. A new rule
 * must arrive with its TIPO, from which the description is derived; before posting, the typed
 * codes are turned into keys through the lookup function the caller passes in. The methods are
 * static and work on the record they are given, so nothing is kept between calls except the two
 * constant tables.
 */
#include "commission/RegraVariavel.h"

using talvo::Variant;

const QList<RegraVariavel::Escolha>& RegraVariavel::escolhas() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Caption and description are separate because they can differ: LU is offered as
    // "Margem de Lucro (Tabela Preços)" but describes the rule as "Margem Lucro".
    static const QList<Escolha> lista{
        {QStringLiteral("IN"), QStringLiteral("Inadimplência"), QStringLiteral("Inadimplência")},
        {QStringLiteral("CO"), QStringLiteral("Cobertura de Cadastro"),
         QStringLiteral("Cobertura de Cadastro")},
        {QStringLiteral("VI"), QStringLiteral("Positivação de Visitas"),
         QStringLiteral("Positivação de Visitas")},
        {QStringLiteral("CA"), QStringLiteral("Cobertura de Cota"), QStringLiteral("Cobertura de Cota")},
        {QStringLiteral("LU"), QStringLiteral("Margem de Lucro (Tabela Preços)"),
         QStringLiteral("Margem Lucro")},
        {QStringLiteral("EX"), QStringLiteral("Cobertura Cota - Prêmio Extra"),
         QStringLiteral("Cobertura de Cota - Prêmio")},
        {QStringLiteral("MI"), QStringLiteral("Cobertura Cota - MIX"),
         QStringLiteral("Cobertura de Cota - MIX")},
        {QStringLiteral("SE"), QStringLiteral("Cobertura Cota - Semanal"),
         QStringLiteral("Cobertura de Cota - Semanal")},
    };
    return lista;
}

QString RegraVariavel::descricaoInicial(const QString& tipo) {
    // A change in escolhas does not reach these texts: EX gives "Cobertura Cota - Prêmio Extra"
    // here and "Cobertura de Cota - Prêmio" there.
    static const QList<std::pair<QString, QString>> tabela{
        {QStringLiteral("IN"), QStringLiteral("Inadimplência")},
        {QStringLiteral("CO"), QStringLiteral("Cobertura de Cadastro")},
        {QStringLiteral("CA"), QStringLiteral("Cobertura de Cota")},
        {QStringLiteral("VI"), QStringLiteral("Positivação de Visitas")},
        {QStringLiteral("LU"), QStringLiteral("Margem de Lucro(Tabela Preços)")},
        {QStringLiteral("EX"), QStringLiteral("Cobertura Cota - Prêmio Extra")},
    };
    for (const auto& [valor, descricao] : tabela)
        if (valor == tipo) return descricao;
    // MI is not in the table and takes its text from here.
    return QStringLiteral("Cobertura Cota - MIX");
}

void RegraVariavel::preenchePadroes(RegistroCriterio& registro) {
    // TIPO is read here, so it must be set before the defaults: VI gives "Positivação de Visitas".
    registro.define(QStringLiteral("DESCRICAO"),
                    Variant(descricaoInicial(registro.valor(QStringLiteral("TIPO")).asString())));
    registro.define(QStringLiteral("PREMIO"), Variant(0.0));
    registro.define(QStringLiteral("VALOR_PREMIO"), Variant(0.0));
    registro.define(QStringLiteral("TIPO_PREMIO"), Variant(QStringLiteral("F")));
    registro.define(QStringLiteral("TIPO_VALOR_PREMIO"), Variant(QStringLiteral("C")));
}

std::optional<RecusaCriterio> RegraVariavel::antesDeGravar(RegistroCriterio& registro,
                                                           const BuscaDeCampo& busca) {
    const CodigoDigitado linha{QStringLiteral("TALVO_VEN.linha"),
                               QStringLiteral("Sequencial_linha"),
                               QStringLiteral("Codigo_linha"),
                               QStringLiteral("CODIGO_LINHA"),
                               QStringLiteral("SEQUENCIAL_LINHA"),
                               QStringLiteral("ATENÇÃO! Linha não encontrada! Por favor verifique!"),
                               QStringLiteral("DBEdit5")};
    // A refusal leaves at once, before the kind's key is touched.
    if (auto r = traduzCodigo(registro, busca, linha)) return r;
    const Variant codigo = registro.valor(QStringLiteral("Código"));
    // A null code skips the lookup and clears the key, so a rule whose kind was removed does not
    // keep the old one.
    registro.define(QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                    codigo.isNull() ? Variant()
                                    : busca(QStringLiteral("TALVO_FIN.especie_comissao"),
                                            QStringLiteral("sequencial_especie_comissao"),
                                            QStringLiteral("Codigo_especie"), QString(), codigo));
    return std::nullopt;
}
