#pragma once

#include "core/Exception.h"

namespace talvo::db {

// A failure reported by the database: the message is an Oracle-style text ("ORA-00001: unique
// constraint (TALVO_FIN.TIPO_COMISSAO) violated", "ORA-20001: ..." from a routine) so that the host's
// error function can translate it for the user. Failures of the access layer itself, and engine
// failures without an Oracle counterpart, carry a message in Portuguese for the user and the engine's
// own text as the technical detail.
class EDatabaseError : public talvo::Exception {
public:
    explicit EDatabaseError(const QString& message, const QString& detail = {})
        : talvo::Exception(message), m_detail(detail) {}

    // The technical text behind a message for users (empty when the message is the technical text).
    const QString& detail() const { return m_detail; }
    // The message, followed by the detail on a line of its own when there is one.
    QString technicalText() const;

    // The Oracle error number of the message ("ORA-02292: ..." gives 2292), 0 when it carries none.
    int oracleCode() const;

private:
    QString m_detail;
};

} // namespace talvo::db
