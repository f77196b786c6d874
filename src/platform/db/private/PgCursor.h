#pragma once

#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

#include "PgResult.h"
#include "core/Variant.h"
#include "db/TFieldType.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <deque>
#include <memory>

namespace talvo::db {

class PgSession;
class RowBlock;
struct TranslatedStatement;

// The rows of a query on the server, read through a named cursor in batches that grow (a screen
// first, more as the reader walks on). Values are read as the embedded engine's cursor gives them:
// numbers as floats, dates as date-times, the empty text as null.
class PgCursor {
public:
    PgCursor(PgSession& session, QByteArray name, std::shared_ptr<const TranslatedStatement> statement,
             PgResult first);
    ~PgCursor();
    PgCursor(const PgCursor&) = delete;
    PgCursor& operator=(const PgCursor&) = delete;

    int columnCount() const { return static_cast<int>(m_names.size()); }
    QString columnName(int column) const { return m_names.at(column); }
    TFieldType columnType(int column) const { return m_types.at(column); }
    int columnSize(int column) const { return m_sizes.at(column); }

    bool next();
    bool atEnd() const { return m_atEnd; }
    Variant value(int column) const;
    void appendRow(RowBlock& block) const;

    // Reads every remaining row and closes the server's cursor (before a rollback would drop it).
    void detach();
    // Whether the server's cursor is still open (it has rows left to give).
    bool serverOpen() const { return m_open; }
    // The session went away: nothing more is read from the server.
    void orphan() { m_session = nullptr; }

private:
    void learnColumns();
    void close();

    PgSession* m_session;
    QByteArray m_name;
    std::shared_ptr<const TranslatedStatement> m_statement;
    PgResult m_batch;
    std::deque<PgResult> m_pending; // read ahead by detach()
    int m_row = -1;
    int m_batchSize;
    bool m_open = true; // the server's cursor still has rows to give
    bool m_atEnd = false;
    QStringList m_names;
    QList<TFieldType> m_types;
    QList<int> m_sizes;
};

} // namespace talvo::db
