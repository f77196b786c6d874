#pragma once

#include <QString>

namespace talvo::hostdb {

// The body of talvo.pkg_erro.mensagem_erro: turns a raw database error text into the message a user
// reads, in Portuguese. Constraint violations, missing objects and role errors get a message of their
// own (naming the constraint, table or column when the text carries it); an application error raised
// by a routine (ORA-20000 to ORA-20999) gives the routine's own text; anything else comes back as it
// stands.
class ErrorTranslator {
public:
    static QString translate(const QString& rawMessage);
};

} // namespace talvo::hostdb
