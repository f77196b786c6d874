#pragma once

#include "core/Exception.h"

namespace talvo::db {

// A failure reported by the database: the message is an Oracle-style text ("ORA-00001: unique
// constraint (TALVO_FIN.TIPO_COMISSAO) violated", "ORA-20001: ..." from a routine) so that the host's
// error function can translate it for the user.
class EDatabaseError : public talvo::Exception {
public:
    explicit EDatabaseError(const QString& message) : talvo::Exception(message) {}

    // The Oracle error number of the message ("ORA-02292: ..." gives 2292), 0 when it carries none.
    int oracleCode() const;
};

} // namespace talvo::db
