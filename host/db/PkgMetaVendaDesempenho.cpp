// TALVO_VEN.PKG_META_VENDA_DESEMPENHO: commission bands derived from a sales goal's performance bands.
#include "host/db/Routines.h"

#include "db/Connection.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"

#include <QSet>

namespace talvo::hostdb::routines {

namespace {

using db::Connection;
using Args = QList<Variant>;

// One performance band as read from the goal. The colour stays a Variant, so a null colour is
// written to the commission band as null.
struct Band {
    double inicial;
    double final;
    Variant cor;
};

// Copies the rows into a list and lets the cursor go on return, so the caller can run its own
// statements per band without a scan still open. A goal without bands gives an empty list.
QList<Band> performanceBands(Connection& connection, double goal) {
    QList<Band> bands;
    auto cursor = connection.query(QStringLiteral("SELECT FAIXA_INICIAL, FAIXA_FINAL, COR "
                                                  "FROM TALVO_VEN.META_VENDA_DESEMPENHO "
                                                  "WHERE ID_META_VENDA = :META ORDER BY FAIXA_INICIAL"),
                                   {{QStringLiteral("META"), goal}});
    while (cursor->next())
        bands.append({cursor->value(0).asFloat(), cursor->value(1).asFloat(), cursor->value(2)});
    return bands;
}

// Leaves exactly one indicator band of the commission type per performance band of the goal: missing
// ones are added with rate 0 and a fixed premium, existing ones keep their rate and premium and take
// the band's colour, and bands the goal no longer has are removed.
Variant insertCommissionVariation(Connection& connection, const Args& a) {
    if (a[0].isNull() || a[1].isNull())
        throw db::EDatabaseError(
            QStringLiteral("ORA-20011: Informe o indicador comercial e o tipo de comissão."));
    const double goal = a[0].asFloat();
    const double type = a[1].asFloat();
    // An unknown goal and a goal without bands would both give an empty band list, and an empty
    // list makes the removal step below delete all rows of the pair. This check tells the two
    // apart before anything is written.
    if (connection
            .selectValue(
                QStringLiteral("SELECT COUNT(*) FROM TALVO_VEN.META_VENDA WHERE ID_META_VENDA = :META"),
                {{QStringLiteral("META"), goal}})
            .asInteger() == 0)
        throw db::EDatabaseError(QStringLiteral("ORA-20010: Indicador comercial %1 não cadastrado.")
                                     .arg(Variant(goal).asString()));

    const QList<Band> bands = performanceBands(connection, goal);
    const db::BoundParams key{{QStringLiteral("META"), goal}, {QStringLiteral("TIPO"), type}};

    QSet<qint64> keep;
    for (const Band& band : bands) {
        // A fresh copy of the key for each band, extended step by step so that each statement is
        // given just the names it uses: the bounds for the lookup, then the colour, then the id
        // for an insert.
        db::BoundParams params = key;
        params.append({QStringLiteral("INICIAL"), band.inicial});
        params.append({QStringLiteral("FINAL"), band.final});
        // A band is recognised by both bounds being equal. If a goal's band changes from 0-50 to
        // 0-60, the lookup finds nothing, a new row starts at rate 0, and the old 0-50 row goes in
        // the removal step together with its rate.
        Variant id = connection.selectValue(
            QStringLiteral("SELECT ID_COMISSAO_VARIAVEL_INDICADOR FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR "
                           "WHERE ID_META_VENDA = :META AND ID_TIPO_COMISSAO = :TIPO "
                           "AND FAIXA_INICIAL = :INICIAL AND FAIXA_FINAL = :FINAL"),
            params);
        params.append({QStringLiteral("COR"), band.cor});
        if (id.isNull()) {
            // The id is drawn before the insert because it is also needed for the set of rows to
            // keep.
            id = connection.selectValue(
                QStringLiteral("SELECT TALVO_FIN.SQ_COMISSAO_VARIAVEL_INDICADOR.NEXTVAL FROM DUAL"));
            params.append({QStringLiteral("ID"), id});
            connection.execute(
                QStringLiteral("INSERT INTO TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR "
                               "(ID_COMISSAO_VARIAVEL_INDICADOR, ID_META_VENDA, FAIXA_INICIAL, FAIXA_FINAL, "
                               "ALIQUOTA, TIPO_COMISSAO, COR, ID_TIPO_COMISSAO) "
                               "VALUES (:ID, :META, :INICIAL, :FINAL, 0, 'F', :COR, :TIPO)"),
                params);
        } else {
            connection.execute(QStringLiteral("UPDATE TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR SET COR = :COR "
                                              "WHERE ID_COMISSAO_VARIAVEL_INDICADOR = :ID"),
                               {{QStringLiteral("COR"), band.cor}, {QStringLiteral("ID"), id}});
        }
        // Found and newly inserted ids both go in; without the new ones the removal step would
        // delete the rows just added.
        keep.insert(id.asInteger());
    }

    // Ids are collected first and deleted once the cursor is closed, so the table does not change
    // under the scan. With rows 11, 12 and 13 and 11 and 13 kept, only 12 is deleted.
    QList<qint64> obsolete;
    auto existing =
        connection.query(QStringLiteral("SELECT ID_COMISSAO_VARIAVEL_INDICADOR "
                                        "FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR "
                                        "WHERE ID_META_VENDA = :META AND ID_TIPO_COMISSAO = :TIPO"),
                         key);
    while (existing->next()) {
        const qint64 id = existing->value(0).asInteger();
        if (!keep.contains(id)) obsolete.append(id);
    }
    existing.reset();
    for (qint64 id : obsolete)
        connection.execute(QStringLiteral("DELETE FROM TALVO_FIN.COMISSAO_VARIAVEL_INDICADOR "
                                          "WHERE ID_COMISSAO_VARIAVEL_INDICADOR = :ID"),
                           {{QStringLiteral("ID"), Variant(static_cast<std::int64_t>(id))}});
    return {};
}

} // namespace

// Declares exactly two arguments, goal and commission type, which the body relies on when it reads
// a[0] and a[1].
void registerPkgMetaVendaDesempenho() {
    db::registerRoutine({QStringLiteral("TALVO_VEN.PKG_META_VENDA_DESEMPENHO.INSERIR_VARIACAO_DA_COMISSAO"),
                         2, 2, insertCommissionVariation});
}

} // namespace talvo::hostdb::routines
