/*
 * Builds the update objects that turn the pending rows of seven datasets into UPDATE, INSERT and
 * DELETE statements. Two of them use SQL written out in full and are wired by criaFaixas; the
 * other five are generated from lists of column names by criaAtualizacao and wired by
 * criaAtualizacoes. In both cases a parameter bears the name of its column, while the WHERE clause
 * reads the key through an OLD_ parameter, so the stored row is found by the key it had before the
 * edit. The queries must exist before either method runs.
 */
#include "commission/U_Tipo_Comissao_Detalhe.h"

#include "db/TQuery.h"
#include "db/TUpdateSQL.h"

#include <QStringList>

#include <utility>

using namespace talvo;

// The update statements of every child dataset of the type, applied as cached updates.

namespace {

// The key stays out of the SET list, while ID_TIPO_COMISSAO is in it, so a modified row writes its
// type again along with its range and rate.
const char* const kUpdIndicadorModify = R"(UPDATE talvo_fin.comissao_variavel_indicador
   SET ID_META_VENDA = :ID_META_VENDA, FAIXA_INICIAL = :FAIXA_INICIAL, FAIXA_FINAL = :FAIXA_FINAL,
       ALIQUOTA = :ALIQUOTA, TIPO_COMISSAO = :TIPO_COMISSAO, COR = :COR, ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO
 WHERE ID_COMISSAO_VARIAVEL_INDICADOR = :OLD_ID_COMISSAO_VARIAVEL_INDICADOR)";
// The key comes from the row itself, so a new row needs its ID_COMISSAO_VARIAVEL_INDICADOR before
// the cached updates are applied.
const char* const kUpdIndicadorInsert = R"(INSERT INTO talvo_fin.comissao_variavel_indicador
  (ID_COMISSAO_VARIAVEL_INDICADOR, ID_META_VENDA, FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA, TIPO_COMISSAO, COR,
   ID_TIPO_COMISSAO)
VALUES
  (:ID_COMISSAO_VARIAVEL_INDICADOR, :ID_META_VENDA, :FAIXA_INICIAL, :FAIXA_FINAL, :ALIQUOTA, :TIPO_COMISSAO, :COR,
   :ID_TIPO_COMISSAO))";
// A deleted row has no new values, so the OLD_ key is the only parameter needed.
const char* const kUpdIndicadorDelete =
    "DELETE FROM talvo_fin.comissao_variavel_indicador WHERE "
    "ID_COMISSAO_VARIAVEL_INDICADOR = :OLD_ID_COMISSAO_VARIAVEL_INDICADOR";

// Same shape as the indicator statement, but with BASE_CALCULO and SEQUENCIAL_ESPECIE_COMISSAO in
// place of TIPO_COMISSAO and COR. A column added to the table has to go into both this statement
// and the insert, or one of them drops its value.
const char* const kUpdVolumeModify = R"(UPDATE talvo_fin.comissao_variavel_volume
   SET ID_META_VENDA = :ID_META_VENDA, ID_TIPO_COMISSAO = :ID_TIPO_COMISSAO, FAIXA_INICIAL = :FAIXA_INICIAL,
       FAIXA_FINAL = :FAIXA_FINAL, ALIQUOTA = :ALIQUOTA, BASE_CALCULO = :BASE_CALCULO,
       SEQUENCIAL_ESPECIE_COMISSAO = :SEQUENCIAL_ESPECIE_COMISSAO
 WHERE ID_COMISSAO_VARIAVEL_VOLUME = :OLD_ID_COMISSAO_VARIAVEL_VOLUME)";
// SQL pairs columns and values by position, so both lists must keep the same order.
const char* const kUpdVolumeInsert = R"(INSERT INTO talvo_fin.comissao_variavel_volume
  (ID_COMISSAO_VARIAVEL_VOLUME, ID_META_VENDA, ID_TIPO_COMISSAO, FAIXA_INICIAL, FAIXA_FINAL, ALIQUOTA,
   BASE_CALCULO, SEQUENCIAL_ESPECIE_COMISSAO)
VALUES
  (:ID_COMISSAO_VARIAVEL_VOLUME, :ID_META_VENDA, :ID_TIPO_COMISSAO, :FAIXA_INICIAL, :FAIXA_FINAL, :ALIQUOTA,
   :BASE_CALCULO, :SEQUENCIAL_ESPECIE_COMISSAO))";
const char* const kUpdVolumeDelete = "DELETE FROM talvo_fin.comissao_variavel_volume WHERE "
                                     "ID_COMISSAO_VARIAVEL_VOLUME = :OLD_ID_COMISSAO_VARIAVEL_VOLUME";

// The statements that write one child table: the changed columns, the columns of a new row and the key.
struct Atualizacao {
    // Becomes the object name of the update object. The initialisers below fill this struct by
    // position, so the order of its fields matters.
    const char* nome;
    const char* tabela;
    // A single column: it gives both the column of the WHERE clause and the name of its OLD_
    // parameter, so a key of two columns does not fit here.
    const char* chave;
    // Must name at least one column, or the UPDATE would have an empty SET list.
    QStringList alteradas;
    // Has to include the key and the type's id, since the INSERT writes just what is listed here.
    QStringList inseridas;
    bool marcada; // the statements carry the window's tag
};

// Assembles the three statements from the names in the struct. With key K, changed column A and
// inserted columns K and A on table T, untagged, it gives "UPDATE T SET A = :A WHERE K = :OLD_K",
// "INSERT INTO T (K, A) VALUES (:K, :A)" and "DELETE FROM T WHERE K = :OLD_K".
db::TUpdateSQL* criaAtualizacao(QObject* dono, const Atualizacao& a) {
    auto* upd = new db::TUpdateSQL(dono);
    upd->setObjectName(QString::fromLatin1(a.nome));
    // The tag brings its own leading space, so the verb and what follows stay separated by one
    // space whether the tag is there or empty.
    const QString tag = a.marcada ? QStringLiteral(" /*PRG#4746*/") : QString();
    const QString tabela = QString::fromLatin1(a.tabela);
    const QString chave = QString::fromLatin1(a.chave);
    QStringList sets, valores;
    for (const QString& c : a.alteradas)
        sets << c + QStringLiteral(" = :") + c;
    for (const QString& c : a.inseridas)
        valores << QLatin1Char(':') + c;
    // Shared by the UPDATE and the DELETE, so both address the row in the same way; the leading
    // space keeps it apart from the text before it.
    const QString onde = QStringLiteral(" WHERE ") + chave + QStringLiteral(" = :OLD_") + chave;
    upd->ModifySQL().setText(QStringLiteral("UPDATE") + tag + QLatin1Char(' ') + tabela +
                             QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + onde);
    upd->InsertSQL().setText(QStringLiteral("INSERT") + tag + QStringLiteral(" INTO ") + tabela +
                             QStringLiteral(" (") + a.inseridas.join(QStringLiteral(", ")) +
                             QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) +
                             QLatin1Char(')'));
    upd->DeleteSQL().setText(QStringLiteral("DELETE") + tag + QStringLiteral(" FROM ") + tabela + onde);
    return upd;
}

} // namespace

// Wires the two range tables, whose statements are fixed text and bypass criaAtualizacao. The
// update objects are created first because the queries below receive their pointers.
void TF_Tipo_Comissao_Detalhe::criaFaixas() {
    auto atualizacao = [this](const char* nome, const char* modify, const char* insert, const char* del) {
        auto* u = new db::TUpdateSQL(this);
        u->setObjectName(QString::fromLatin1(nome));
        u->ModifySQL().setText(QString::fromUtf8(modify));
        u->InsertSQL().setText(QString::fromUtf8(insert));
        u->DeleteSQL().setText(QString::fromUtf8(del));
        return u;
    };
    updComissaoVarIndicador =
        atualizacao("updComissaoVarIndicador", kUpdIndicadorModify, kUpdIndicadorInsert, kUpdIndicadorDelete);
    updComissaoVarVolume =
        atualizacao("updComissaoVarVolume", kUpdVolumeModify, kUpdVolumeInsert, kUpdVolumeDelete);
    qryComissaoVarIndicador->setCachedUpdates(true);
    qryComissaoVarIndicador->setUpdateObject(updComissaoVarIndicador);
    // Makes dsrMetas the source of this query's parameters, so its rows follow the current row
    // there. The volume query gets no such link here.
    qryComissaoVarIndicador->setDataSource(dsrMetas);
    qryComissaoVarVolume->setCachedUpdates(true);
    qryComissaoVarVolume->setUpdateObject(updComissaoVarVolume);
}

void TF_Tipo_Comissao_Detalhe::criaAtualizacoes() {
    // ID_TIPO_COMISSAO is missing from this list and added just for the insert below, so an update
    // can never move a fixed criterion to another type.
    const QStringList fixa{QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                           QStringLiteral("SEQUENCIAL_LINHA"),
                           QStringLiteral("SEQUENCIAL_PRODUTO"),
                           QStringLiteral("CODIGO_CLIENTE"),
                           QStringLiteral("COMISSAO"),
                           QStringLiteral("SEQUENCIAL_TABELA_PRECO")};
    Upd_Comissao_Fixa = criaAtualizacao(
        this,
        {"Upd_Comissao_Fixa", "talvo_fin.criterio_comissao_fixa", "ID_CRITERIO_COMISSAO_FIXA", fixa,
         QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_FIXA"), QStringLiteral("ID_TIPO_COMISSAO")} + fixa,
         true});
    // Follows the fixed criteria: the key and the type's id are written on insert and left alone
    // on update.
    const QStringList sobrePreco{QStringLiteral("SEQUENCIAL_LINHA"),
                                 QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"), QStringLiteral("PREMIO")};
    Upd_Criterio_Sobre_Preco = criaAtualizacao(
        this,
        {"Upd_Criterio_Sobre_Preco", "talvo_fin.criterio_comissao_sobre_preco",
         "ID_CRITERIO_COMISSAO_SOBRE_PRE", sobrePreco,
         QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_SOBRE_PRE"), QStringLiteral("ID_TIPO_COMISSAO")} +
             sobrePreco,
         true});
    // Here the type's id belongs to the common list, so it is written on update as well, and the
    // insert adds just the key.
    const QStringList margem{QStringLiteral("ALIQUOTA_MARGEM_INICIAL"),
                             QStringLiteral("ALIQUOTA_MARGEM_FINAL"),
                             QStringLiteral("DIAS_VENCIMENTO_INICIAL"),
                             QStringLiteral("DIAS_VENCIMENTO_FINAL"),
                             QStringLiteral("ALIQUOTA"),
                             QStringLiteral("ID_TIPO_COMISSAO")};
    UpdateCriterio_comissao_margem =
        criaAtualizacao(this, {"UpdateCriterio_comissao_margem", "talvo_fin.criterio_comissao_margem",
                               "ID_CRITERIO_COMISSAO_MARGEM", margem,
                               QStringList{QStringLiteral("ID_CRITERIO_COMISSAO_MARGEM")} + margem, true});
    // One list serves both statements, so the UPDATE also sets the key column. The row is still
    // found, because the WHERE clause compares with the OLD_ value. These statements go without
    // the tag.
    const QStringList impostos{QStringLiteral("ID_TIPO_COMISSAO_IMPOSTO"),
                               QStringLiteral("ID_TIPO_COMISSAO"),
                               QStringLiteral("CODIGO_TIPO_IMPOSTO"),
                               QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                               QStringLiteral("ALIQUOTA"),
                               QStringLiteral("id_tipo_retencao_irrf")};
    UPD_Impostos = criaAtualizacao(this, {"UPD_Impostos", "talvo_fin.tipo_comissao_imposto",
                                          "ID_TIPO_COMISSAO_IMPOSTO", impostos, impostos, false});
    // Also one list for both statements, key included, but tagged. A column added here reaches the
    // update and the insert together.
    const QStringList variavel{QStringLiteral("ID_TIPO_COMISSAO_VARIAVEL"),
                               QStringLiteral("ID_TIPO_COMISSAO"),
                               QStringLiteral("TIPO"),
                               QStringLiteral("DESCRICAO"),
                               QStringLiteral("FAIXA_INICIAL"),
                               QStringLiteral("FAIXA_FINAL"),
                               QStringLiteral("PREMIO"),
                               QStringLiteral("SEQUENCIAL_LINHA"),
                               QStringLiteral("SEQUENCIAL_ESPECIE_COMISSAO"),
                               QStringLiteral("TIPO_PREMIO"),
                               QStringLiteral("TIPO_VALOR_PREMIO"),
                               QStringLiteral("VALOR_PREMIO")};
    UpdQ_Tipo_Comissao_Variavel =
        criaAtualizacao(this, {"UpdQ_Tipo_Comissao_Variavel", "TALVO_FIN.TIPO_COMISSAO_VARIAVEL",
                               "ID_TIPO_COMISSAO_VARIAVEL", variavel, variavel, true});
    // The array copies the pointers, so it must be built after the five update objects above have
    // been assigned; earlier it would hand the queries stale values.
    const std::pair<db::TQuery*, db::TUpdateSQL*> pares[] = {
        {Q_Comissao_Fixa, Upd_Comissao_Fixa},
        {Q_Criterio_Sobre_Preco, Upd_Criterio_Sobre_Preco},
        {Q_criterio_comissao_margem, UpdateCriterio_comissao_margem},
        {Q_Impostos, UPD_Impostos},
        {Q_Tipo_Comissao_Variavel, UpdQ_Tipo_Comissao_Variavel}};
    for (const auto& [consulta, atualizacao] : pares) {
        consulta->setCachedUpdates(true);
        consulta->setUpdateObject(atualizacao);
    }
    Q_Impostos->setRefreshAfterPost(true);
}
