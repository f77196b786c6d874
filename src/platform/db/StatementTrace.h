#pragma once

#include "core/Variant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace talvo::db {

// One statement as the library sent it (the text exactly as given to the connection) with the values
// bound to its parameters, in the order of their first appearance in the text.
struct TraceRecord {
    QString sql;
    QList<QPair<QString, Variant>> params;

    // The record as written to the trace file: the text, one line "-- :NAME = value" per parameter,
    // then a line holding only "/".
    QString toText() const;
    // What the trace holds in place of a secret value.
    static Variant maskedValue();
};

// Writes every statement executed from now on to a file (appending), readable by its owner only; an
// empty path stops the file trace. The file is a PrivateFile: a symbolic link or a file of someone else's
// is refused (talvo::Exception) and the former trace goes on. Secrets (the password of SET ROLE, values
// bound as secret) never reach the trace.
void setTraceFile(const QString& path);
QString traceFile();

// Whether any trace (file or collector) is listening; cheap enough to ask before every statement.
bool traceActive();

// Collects every statement executed while it lives, in this process. Collectors may nest; each sees
// every statement run during its own lifetime.
class StatementTrace {
public:
    StatementTrace();
    ~StatementTrace();
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    // The statement texts, one per execution.
    QStringList statements() const;
    const QList<TraceRecord>& records() const { return m_records; }
    void clear() { m_records.clear(); }

    // Called by the driver for every execution.
    static void record(const TraceRecord& record);

private:
    QList<TraceRecord> m_records;
};

} // namespace talvo::db
