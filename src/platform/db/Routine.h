#pragma once

#include "core/Variant.h"

#include <QList>
#include <QString>

#include <functional>

namespace talvo::db {

class Connection;

// A server-side routine of the host schema (package function or procedure, schema function),
// implemented in C++ and registered once per process by the host. The driver makes every registered
// routine callable from every connection it opens: as a function inside statements
// ("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual", "TALVO.PKG_TALVO.GET_EMPRESA" without
// parentheses) and as a procedure inside BEGIN ... END; blocks.
//
// A routine fails by throwing EDatabaseError; routines that raise application errors use the Oracle
// texts "ORA-20000" to "ORA-20999".
struct Routine {
    QString name; // qualified name in capitals, e.g. "TALVO.PKG_TALVO.GET_EMPRESA"
    int minArgs = 0;
    int maxArgs = 0;
    std::function<Variant(Connection& connection, const QList<Variant>& args)> body;
};

// Registers (or replaces) a routine for every connection, open or still to be opened.
void registerRoutine(const Routine& routine);
// Removes every registered routine (tests).
void clearRoutines();

} // namespace talvo::db
