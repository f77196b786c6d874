#pragma once

#include "core/Variant.h"

#include <QList>
#include <QString>

#include <functional>

namespace talvo::db {

class Connection;

// A server-side routine of the host schema (package function or procedure, schema function),
// implemented in C++ and registered once per process by the host. The driver makes every registered
// routine callable from every connection it opens. A function, which only reads, is called inside
// statements ("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual", "TALVO.PKG_TALVO.GET_EMPRESA"
// without parentheses). A procedure, which changes data or the session, runs only as a statement of a
// BEGIN ... END; block: named inside an expression it is refused (ORA-06553), so that no text a user
// shapes (a filter, a search) can call it.
//
// A routine fails by throwing EDatabaseError; routines that raise application errors use the Oracle
// texts "ORA-20000" to "ORA-20999".
struct Routine {
    enum class Kind { Procedure, Function };
    QString name; // qualified name in capitals, e.g. "TALVO.PKG_TALVO.GET_EMPRESA"
    int minArgs = 0;
    int maxArgs = 0;
    std::function<Variant(Connection& connection, const QList<Variant>& args)> body;
    Kind kind = Kind::Procedure;

    // The error of a procedure named inside an expression.
    static QString calledInExpression(const QString& name);
};

// Registers (or replaces) a routine for every connection, open or still to be opened.
void registerRoutine(const Routine& routine);
// Removes every registered routine and protected table (tests).
void clearRoutines();

// Protects a table of the host schema ("TALVO.PAPEL_BANCO") whose rows are the host's secrets: on the
// embedded engine a statement that names it is refused as if the table did not exist (ORA-00942), unless
// it is sent by the host's own routine code inside a RoutineScope. A server guards such a table with its
// own rights instead.
void protectTable(const QString& qualifiedName);
// Whether the name (SCHEMA.NAME or SCHEMA__NAME, any letter case) is a protected table.
bool isProtectedTable(const QString& name);

// Marks the statements sent on this thread while it lives as the host's own routine code, which may
// name the protected tables.
class RoutineScope {
public:
    RoutineScope();
    ~RoutineScope();
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;
    static bool active();
};

} // namespace talvo::db
