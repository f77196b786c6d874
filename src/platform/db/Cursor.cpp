/*
 * Reads the rows of a query one at a time from a SQLite statement, or passes each call on to a
 * PgCursor when the cursor was made for a server. openCursor() takes a statement from the
 * connection, binds the values and steps to the first row at once, because a computed column may
 * learn its type from it; next() then delivers that row without stepping again. While it steps, a
 * cursor stands in the connection's set of cursors, so that detachCursors() can move its remaining
 * rows into memory; the same methods read them from there. The statement goes back to the
 * connection at the last row, on detaching, on a failure or with the cursor.
 */
#include "db/Cursor.h"

#include "ConnectionPrivate.h"
#include "ExpressionType.h"
#include "PgCursor.h"
#include "RowBlock.h"
#include "db/SqlTranslator.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace talvo::db {

// A cursor is stepping while stmt is set, detached when its rows are in memory, and otherwise
// finished or failed, with no statement left to read.
struct CursorPrivate {
    ConnectionPrivate* conn = nullptr;
    std::shared_ptr<const TranslatedStatement> statement;
    sqlite3_stmt* stmt = nullptr;
    QStringList names;
    QList<TFieldType> types;
    QList<int> sizes;
    // The columns as the statement kept them from an earlier run, or as learned now to be kept.
    std::shared_ptr<const ColumnLayout> layout;
    bool firstPending = false; // the first row is stepped (to learn the types) but not yet delivered
    bool atEnd = false;
    // After detach(): the remaining rows in memory.
    bool detached = false;
    QList<QList<Variant>> rows;
    // Index into rows of a detached cursor: -1 before the first row, rows.size() once next() has
    // passed the last.
    qsizetype rowIndex = -1;
    // The last date text read per column and its value: a list's dates repeat from row to row, and
    // a local date-time costs a time-zone lookup to build.
    struct LastDate {
        QByteArray text;
        QDateTime value;
    };
    // Mutable because reading a value is const and still fills this memory.
    mutable std::vector<LastDate> lastDates;

    ~CursorPrivate() { finish(); }

    QDateTime dateAt(int column, const char* text, int size) const {
        // The vector grows only as far as the highest date column read so far.
        if (lastDates.size() <= size_t(column)) lastDates.resize(size_t(column) + 1);
        LastDate& last = lastDates[size_t(column)];
        if (last.text.size() != size || std::memcmp(last.text.constData(), text, size_t(size)) != 0) {
            last.text = QByteArray(text, size);
            last.value = dateTimeFromText(QString::fromLatin1(text, size));
        }
        return last.value;
    }

    // A query runs as piece 0, so this is the text to report when a step fails.
    const QString& sql() const { return statement->pieces.front(); }

    // May run more than once: the statement is given back only while stmt is set, and a cursor
    // made by keptCursor() has no connection to leave. The layout goes back with the statement for
    // its next run; names, types and sizes are the cursor's own copies and stay readable.
    void finish() {
        if (stmt) {
            conn->release(statement, 0, stmt, std::move(layout));
            stmt = nullptr;
        }
        if (conn) conn->cursors.remove(this);
    }

    // Steps once; false at the end (the statement then goes back to the cache).
    bool step(bool learn = false) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // Keep the failed statement out of the cursor: fail() reads the connection's error first.
            sqlite3_stmt* failed = stmt;
            // fail() throws, so the guard below gives the statement back while the stack unwinds.
            // With stmt already null, finish() in the destructor cannot give it back a second
            // time.
            stmt = nullptr;
            conn->cursors.remove(this);
            struct Reset {
                ConnectionPrivate* c;
                const std::shared_ptr<const TranslatedStatement>& statement;
                sqlite3_stmt* s;
                ~Reset() { c->release(statement, 0, s); }
            } reset{conn, statement, failed};
            conn->fail(rc, sql());
        }
        // Must come before finish(), which gives the statement away: a query without rows still
        // has to tell its column names and types.
        if (learn) {
            firstPending = rc == SQLITE_ROW;
            learnColumns();
        }
        if (rc == SQLITE_ROW) return true;
        atEnd = true;
        finish();
        return false;
    }

    Variant columnValue(int column) const;
    void appendRow(RowBlock& block) const;
    // Dates and blobs: read as columnValue() reads them.
    Q_NEVER_INLINE void setOther(RowBlock& block, int column) const {
        block.setValue(column, columnValue(column));
    }
    void learnColumns();
    void detach();
};

namespace {

// Reads the first number after the parenthesis: VARCHAR2(40) gives 40, NUMBER(15,2) stops at the
// comma and gives 15, DATE gives 0. Capping at each digit keeps a very long number from
// overflowing.
int sizeFromDeclared(std::string_view declared) {
    const size_t open = declared.find('(');
    if (open == std::string_view::npos) return 0;
    qint64 size = 0;
    for (size_t i = open + 1; i < declared.size() && declared[i] >= '0' && declared[i] <= '9'; ++i)
        size = std::min<qint64>(size * 10 + (declared[i] - '0'), std::numeric_limits<int>::max());
    return static_cast<int>(size);
}

} // namespace

void CursorPrivate::learnColumns() {
    // SQLite prepares a statement anew by itself when the schema has changed, and does so inside
    // the step. A count other than the layout's therefore means that the columns may have changed
    // and must be learned again. The 0 leaves the counter running.
    const int reprepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!layout || layout->reprepares != reprepares) {
        auto learned = std::make_shared<ColumnLayout>();
        learned->reprepares = reprepares;
        const int count = sqlite3_column_count(stmt);
        learned->names.reserve(count);
        learned->types.reserve(count);
        learned->sizes.reserve(count);
        for (int i = 0; i < count; ++i) {
            QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            if (!statement->quotedNames.contains(name)) name = std::move(name).toUpper();
            learned->names << std::move(name);
            const char* declared = sqlite3_column_decltype(stmt, i);
            // A computed column has the type its expression tells, or else the one its first row shows.
            const TFieldType told = declared ? ftUnknown : statement->expressionTypes.value(i, ftUnknown);
            // Neither a declaration nor the expression tells the type: the column is listed to be
            // looked at in each run's first row and counts as ftString until then.
            if (!declared && told == ftUnknown) learned->computed << i;
            learned->types << (declared ? typeFromDeclared(declared) : told != ftUnknown ? told : ftString);
            learned->sizes << (declared ? sizeFromDeclared(declared) : 0);
        }
        layout = std::move(learned);
    }
    // Copies, because the types found below belong to this run only, while the layout is shared
    // with later runs of the statement.
    names = layout->names;
    types = layout->types;
    sizes = layout->sizes;
    // A computed column: its value in the first row tells the type.
    if (!firstPending) return;
    for (const int i : layout->computed) {
        // A NULL in the first row tells nothing and leaves ftString, so a 5 in the second row is
        // then read as the text "5".
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            types[i] = ftFloat;
            break;
        case SQLITE_BLOB:
            types[i] = ftBlob;
            break;
        case SQLITE_TEXT:
            // The layer's dates carry their time: a bare 'YYYY-MM-DD' is a text.
            if (!statement->textColumns.contains(i) && sqlite3_column_bytes(stmt, i) == 19 &&
                looksLikeDateTime(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                  sqlite3_column_bytes(stmt, i)))
                types[i] = ftDateTime;
            break;
        default:
            break;
        }
    }
}

// The column's type says how to read, but SQLite stores a type per value. A value that does not
// fit, such as 'abc' in a NUMBER column or a text that is no valid date, falls through to the text
// reading at the end instead of being lost.
Variant CursorPrivate::columnValue(int column) const {
    // Asked before any text or blob is fetched, since fetching may convert the value and leave its
    // type undefined.
    const int storage = sqlite3_column_type(stmt, column);
    if (storage == SQLITE_NULL) return Variant();
    switch (types[column]) {
    case ftFloat:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant(sqlite3_column_double(stmt, column));
        break;
    case ftDateTime:
        if (storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            const QDateTime dt = dateAt(column, text, sqlite3_column_bytes(stmt, column));
            if (dt.isValid()) return Variant(dt);
        }
        break;
    case ftBlob: {
        const void* data = sqlite3_column_blob(stmt, column);
        const int size = sqlite3_column_bytes(stmt, column);
        if (size == 0) return Variant();
        return Variant::fromBlob(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    if (size == 0) return Variant();
    return Variant(QString::fromUtf8(text, size));
}

// The same reading as columnValue(), without a variant for numbers and texts.
void CursorPrivate::appendRow(RowBlock& block) const {
    // NULL columns stay as addRow() made them. The branches must follow columnValue(), or a row
    // would differ between the two ways of reading it.
    block.addRow();
    const int count = static_cast<int>(types.size());
    const TFieldType* type = types.constData();
    for (int column = 0; column < count; ++column) {
        const int storage = sqlite3_column_type(stmt, column);
        if (storage == SQLITE_NULL) continue;
        if (type[column] == ftFloat && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)) {
            block.setNumber(column, sqlite3_column_double(stmt, column));
        } else if (type[column] == ftDateTime || type[column] == ftBlob) {
            setOther(block, column);
        } else {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            block.setText(column, text, sqlite3_column_bytes(stmt, column));
        }
    }
}

// With the caller on row 3 of 5, rows 3, 4 and 5 are kept and rowIndex is 0, so value() still
// gives row 3 and next() goes on to row 4. When the first row is still pending, rowIndex is -1 and
// next() delivers that row first.
void CursorPrivate::detach() {
    if (detached || !stmt) return;
    const int count = static_cast<int>(types.size());
    auto readRow = [&] {
        QList<Variant> row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row << columnValue(i);
        rows << row;
    };
    // The row the caller is on (or the first row, not yet delivered) stays readable.
    if (!atEnd) readRow();
    rowIndex = firstPending ? -1 : 0;
    firstPending = false;
    while (!atEnd && sqlite3_step(stmt) == SQLITE_ROW)
        readRow();
    // The end now means the end of the rows in memory, which next() reports when it passes the
    // last one.
    atEnd = false;
    detached = true;
    finish();
}

void ConnectionPrivate::detachCursors() {
    // A copy, because detach() ends in finish(), which removes the cursor from the set during the
    // loop.
    const auto live = cursors;
    for (CursorPrivate* c : live)
        c->detach();
}

std::unique_ptr<Cursor> openCursor(ConnectionPrivate& d, std::shared_ptr<const TranslatedStatement> statement,
                                   const std::vector<Variant>& values) {
    // The private part owns the statement as soon as it is acquired, so if binding throws, its
    // destructor gives the statement back and takes the cursor out of the set.
    auto p = std::make_unique<CursorPrivate>();
    p->conn = &d;
    p->statement = std::move(statement);
    p->stmt = d.acquire(p->statement, 0, &p->layout);
    d.cursors.insert(p.get());
    d.bind(p->stmt, values);
    p->step(true);
    return std::make_unique<Cursor>(std::move(p));
}

// Starts out detached, with neither connection nor statement: rowIndex is -1, so the first next()
// gives the first kept row.
std::unique_ptr<Cursor> keptCursor(const KeptResult& result) {
    auto p = std::make_unique<CursorPrivate>();
    p->names = result.names;
    p->types = result.types;
    p->sizes = result.sizes;
    p->rows = result.rows;
    p->detached = true;
    p->atEnd = result.rows.isEmpty();
    return std::make_unique<Cursor>(std::move(p));
}

Cursor::Cursor(std::unique_ptr<CursorPrivate> d) : m_d(std::move(d)) {}

// A cursor has either m_pg or m_d, which is why each method asks for m_pg before it touches m_d.
Cursor::Cursor(std::unique_ptr<PgCursor> server) : m_pg(std::move(server)) {}

// Defined here, where CursorPrivate is a complete type, as the unique_ptr needs to delete it.
Cursor::~Cursor() = default;

int Cursor::columnCount() const {
    if (m_pg) return m_pg->columnCount();
    return static_cast<int>(m_d->names.size());
}

QString Cursor::columnName(int column) const {
    if (m_pg) return m_pg->columnName(column);
    return m_d->names.at(column);
}

TFieldType Cursor::columnType(int column) const {
    if (m_pg) return m_pg->columnType(column);
    return m_d->types.at(column);
}

int Cursor::columnSize(int column) const {
    if (m_pg) return m_pg->columnSize(column);
    return m_d->sizes.at(column);
}

bool Cursor::next() {
    if (m_pg) return m_pg->next();
    CursorPrivate& p = *m_d;
    if (p.detached) {
        if (p.rowIndex + 1 < p.rows.size()) {
            ++p.rowIndex;
            return true;
        }
        p.rowIndex = p.rows.size();
        p.atEnd = true;
        return false;
    }
    // openCursor() has already stepped to this row; stepping again would skip it.
    if (p.firstPending) {
        p.firstPending = false;
        return true;
    }
    if (p.atEnd || !p.stmt) return false;
    return p.step();
}

void Cursor::appendRow(RowBlock& block) const {
    if (m_pg) return m_pg->appendRow(block);
    const CursorPrivate& p = *m_d;
    // No statement stands on a row here, so the values come through value(): from memory when
    // detached, null otherwise.
    if (p.detached || !p.stmt || p.atEnd) {
        block.addRow();
        for (int c = 0; c < static_cast<int>(p.types.size()); ++c)
            block.setValue(c, value(c));
        return;
    }
    p.appendRow(block);
}

// True at once for a query without rows; otherwise only after next() has returned false, not while
// the last row is being read.
bool Cursor::atEnd() const {
    if (m_pg) return m_pg->atEnd();
    return m_d->atEnd;
}

Variant Cursor::value(int column) const {
    if (m_pg) return m_pg->value(column);
    const CursorPrivate& p = *m_d;
    if (p.detached)
        return p.rowIndex >= 0 && p.rowIndex < p.rows.size() ? p.rows[p.rowIndex].at(column) : Variant();
    if (!p.stmt || p.atEnd) return Variant();
    return p.columnValue(column);
}

} // namespace talvo::db
