#pragma once

#include "db/TFieldType.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace talvo::db {

// The engine a statement is translated for.
enum class SqlTarget {
    SQLite,
    // PostgreSQL with the layer's support objects (see PgSupport): real schemas and sequences,
    // parameters as $k, NVL as COALESCE, DECODE as CASE, Oracle's types in DDL as PostgreSQL's, ROWID
    // as the row's ctid, and an alias for every computed result column so that it is named as Oracle
    // names it.
    PostgreSQL,
};

// A statement of the host's Oracle dialect turned into what SQLite (or PostgreSQL) runs.
//
// What the layer does as Oracle does: + - and || share one precedence below * and /; || skips nulls;
// date + n, date - n and date - date count in days; a division by zero raises ORA-01476 and a text
// that is no number ORA-01722; '' is null (REPLACE with a null replacement removes, LPAD/RPAD with a
// null pad or a length below 1 give null, and their results stop at 4000 bytes); numbers turn into
// text without exponent or trailing point; ROUND and TRUNC take negative places; MOD(n, 0) is n;
// texts longer than their VARCHAR2(n) and numbers beyond their NUMBER(p,s) are refused on insert and
// update (ORA-12899, ORA-01438); functions called with too few arguments raise ORA-00909; statements
// with a NUL byte or parentheses nested deeper than 200 are refused.
//
// What it does not do:
// - Comparisons follow the engine: no implicit conversion between text and number (10 > '9' compares
//   a number with a text, DECODE compares as texts), and no blank-padded comparison of CHAR values.
// - Lengths count characters, not bytes (Oracle's BYTE semantics would count UTF-8 bytes); a number
//   stored into NUMBER(p,s) is checked against its precision but not rounded to its scale.
// - Dates carry no type of their own: a computed column is a date when its text has the layer's form
//   'YYYY-MM-DD HH:MM:SS' (a select-list literal or TO_CHAR stays a text), and date arithmetic takes
//   a text of that form for a date.
// - Numbers are doubles: 15 significant digits, not Oracle's 38.
// - No ROWNUM, CONNECT BY, MERGE, CURRVAL, PL/SQL beyond blocks of calls and DML, and "(+)" only
//   in the forms OuterJoinRewriter translates.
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
    // A block's call statements: the routine each piece calls, in capitals (empty for DML). Only such a
    // piece may run a procedure.
    QStringList pieceCalls;
    QStringList paramNames;
    // Names written in double quotes: result columns of these names keep their letter case, all
    // others are given in capitals.
    QSet<QString> quotedNames;
    // Result columns (0-based) that are texts whatever they hold (a literal, TO_CHAR).
    QSet<int> textColumns;
    // Result columns (0-based) whose expression tells their type (a CAST, TO_DATE, COUNT ...): the
    // type of such a computed column whether or not rows come back.
    QHash<int, TFieldType> expressionTypes;
    // Names a protected table (see protectTable): refused outside the host's routines. Embedded only.
    bool protectedTable = false;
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
    static std::shared_ptr<const TranslatedStatement> translate(const QString& oracleSql,
                                                                SqlTarget target = SqlTarget::SQLite);
    static TranslatedStatement translateUncached(const QString& oracleSql,
                                                 SqlTarget target = SqlTarget::SQLite);
};

} // namespace talvo::db
