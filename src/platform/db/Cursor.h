#pragma once

#include "core/Variant.h"
#include "db/TFieldType.h"

#include <QString>

#include <memory>

namespace talvo::db {

struct CursorPrivate;
class PgCursor;
class RowBlock;

// The rows of an open query, stepped one at a time. Column names are given as Oracle gives them
// (unquoted names and aliases in capitals, quoted aliases as written). Column types follow the
// declared type of the result column (NUMBER, INTEGER, REAL, DECIMAL: ftFloat; DATE, TIMESTAMP:
// ftDateTime; BLOB: ftBlob; CLOB: ftMemo; others ftString); a computed column takes its type from its
// value in the first row. The cursor must not outlive its connection.
class Cursor {
public:
    explicit Cursor(std::unique_ptr<CursorPrivate> d);
    // The rows of a query on a PostgreSQL server.
    explicit Cursor(std::unique_ptr<PgCursor> server);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    int columnCount() const;
    QString columnName(int column) const;
    TFieldType columnType(int column) const;
    // Declared size of a text column (VARCHAR2(40) gives 40), 0 when unknown.
    int columnSize(int column) const;

    // Steps to the next row; false once the rows are exhausted (the statement is then released).
    bool next();
    bool atEnd() const;

    // A value of the current row: numbers as floats, dates as date-times, the empty text as null.
    Variant value(int column) const;
    // Appends the current row to a dataset's row block, each value as value() gives it.
    void appendRow(RowBlock& block) const;

private:
    std::unique_ptr<CursorPrivate> m_d;
    std::unique_ptr<PgCursor> m_pg;
};

} // namespace talvo::db
