#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::db {

// A statement of the host's Oracle dialect turned into what SQLite runs.
//
// Parameters ":NAME" become "?k", k being the 1-based position of NAME in paramNames (distinct names,
// case-insensitive, in order of first appearance), so a name used twice binds one value. Host schema
// objects SCHEMA.NAME become SCHEMA__NAME; sequences, registered routines, SYSDATE and the string
// concatenation become calls of the driver's functions; '' becomes NULL; ROWID is the engine's own row
// id (a select-list column named ROWID). A construct that cannot be
// run faithfully is refused with an EDatabaseError naming it.
struct TranslatedStatement {
    enum Kind {
        Query,    // returns rows
        Command,  // DML or DDL
        Block,    // BEGIN ... END; pieces run in order as one unit
        SetRole,  // SET ROLE name IDENTIFIED BY password
        Commit,   // COMMIT [WORK]
        Rollback, // ROLLBACK [WORK]
    };
    Kind kind = Command;
    QStringList pieces; // SQLite statements: one, or one per statement of a block
    QStringList paramNames;
    // Names written in double quotes: result columns of these names keep their letter case, all
    // others are given in capitals.
    QSet<QString> quotedNames;
    // SET ROLE only.
    QString roleName;
    QString rolePassword;

    // The text recorded in the statement trace for the original text (SET ROLE with the password
    // masked; otherwise the original as it stands).
    static QString traceText(const QString& original);
};

class SqlTranslator {
public:
    // Translates a statement, reusing the result for a text seen before (routines registered since
    // then invalidate the cache). Throws EDatabaseError for a statement it cannot handle.
    static std::shared_ptr<const TranslatedStatement> translate(const QString& oracleSql);
    static TranslatedStatement translateUncached(const QString& oracleSql);
};

} // namespace talvo::db
