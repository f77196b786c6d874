// TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL: the accounting inconsistencies of the on-line posting.
//
// The posting routines note each inconsistency in the session (ADICIONA_INCONSISTENCIA) and, when any
// was noted, fail with an application error carrying the marker CTB_ONLINE (VERIFICA_INCONSISTENCIA).
// The failed operation is rolled back, but the noted inconsistencies stay with the session: the
// client then stores them in TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO (GRAVA_INCONSISTENCIA) to list
// them, and forgets them (ZERA_INCONSISTENCIA) before deleting the stored rows.
#include "host/db/Routines.h"

#include "db/Clock.h"
#include "db/Connection.h"
#include "db/EDatabaseError.h"
#include "db/Routine.h"
#include "host/db/SessionState.h"

namespace talvo::hostdb::routines {

namespace {

using db::Connection;
using Args = QList<Variant>;

// A date argument as the engine hands it over: a date-time, or the stored text 'YYYY-MM-DD HH:MM:SS'.
QDateTime dateArgument(const Variant& value) {
    if (value.type() == Variant::Type::String) {
        const QDateTime stored =
            QDateTime::fromString(value.asString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (stored.isValid()) return stored;
    }
    return value.asDateTime();
}

Variant addInconsistency(Connection& connection, const Args& a) {
    SessionState session(connection);
    PendingInconsistency item;
    item.codigoEmpresa = a[0].isNull() ? session.company() : a[0];
    item.data = a[1].isNull() ? db::sysdate() : dateArgument(a[1]);
    item.chave = a[2].asString();
    item.especie = a[3].asString();
    item.documento = a[4].asString();
    item.descricaoErro = a[5].asString();
    session.addPendingInconsistency(item);
    return {};
}

Variant storeInconsistencies(Connection& connection) {
    const QList<PendingInconsistency> items = SessionState(connection).pendingInconsistencies();
    for (const PendingInconsistency& item : items) {
        connection.execute(
            QStringLiteral("INSERT INTO TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                           "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                           "VALUES (:EMPRESA, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :DESCRICAO)"),
            {{QStringLiteral("EMPRESA"),
              item.codigoEmpresa.isNull() ? Variant() : Variant(item.codigoEmpresa.asFloat())},
             {QStringLiteral("DATA"), item.data},
             {QStringLiteral("CHAVE"), item.chave},
             {QStringLiteral("ESPECIE"), item.especie},
             {QStringLiteral("DOCUMENTO"), item.documento},
             {QStringLiteral("DESCRICAO"), item.descricaoErro}});
    }
    return {};
}

Variant raiseWhenPending(Connection& connection) {
    const qsizetype count = SessionState(connection).pendingInconsistencies().size();
    if (count > 0)
        throw db::EDatabaseError(
            QStringLiteral("ORA-20950: CTB_ONLINE - A contabilização on-line encontrou %1 "
                           "inconsistência(s). Consulte o relatório de inconsistências "
                           "contábeis.")
                .arg(count));
    return {};
}

} // namespace

void registerPkgInconsistenciaContabil() {
    const QString pkg = QStringLiteral("TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.");
    db::registerRoutine({pkg + QStringLiteral("ADICIONA_INCONSISTENCIA"), 6, 6, addInconsistency});
    db::registerRoutine({pkg + QStringLiteral("GRAVA_INCONSISTENCIA"), 0, 0,
                         [](Connection& c, const Args&) { return storeInconsistencies(c); }});
    db::registerRoutine({pkg + QStringLiteral("ZERA_INCONSISTENCIA"), 0, 0, [](Connection& c, const Args&) {
                             SessionState(c).clearPendingInconsistencies();
                             return Variant();
                         }});
    db::registerRoutine({pkg + QStringLiteral("VERIFICA_INCONSISTENCIA"), 0, 0,
                         [](Connection& c, const Args&) { return raiseWhenPending(c); }});
}

} // namespace talvo::hostdb::routines
