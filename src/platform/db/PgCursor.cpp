/*
 * Reads the rows of a PostgreSQL cursor in growing batches and turns the server's text values into
 * the layer's types. The constructor takes the first batch; next moves within the current batch,
 * then to a pending one or a new FETCH; value and appendRow read the row next stopped at. The
 * server's cursor is closed as soon as a batch comes back short, while rows already fetched stay
 * readable. detach brings over all remaining rows, so that reading can go on without that cursor.
 */
#include "PgCursor.h"

#include "ConnectionPrivate.h"
#include "PgSession.h"
#include "PgTypes.h"
#include "RowBlock.h"
#include "db/SqlTranslator.h"

#include <charconv>

namespace talvo::db {

namespace {

constexpr int kFirstBatch = 64;
constexpr int kLargestBatch = 4096;

bool isNumber(Oid type) {
    return type == kInt2 || type == kInt4 || type == kInt8 || type == kFloat4 || type == kFloat8 ||
           type == kNumeric || type == kOid || type == kBool;
}

double numberFrom(const char* text, int length) {
    // PostgreSQL writes a boolean as t or f, and a number of one character is a digit, so the two
    // cannot be confused.
    if (length == 1 && (*text == 't' || *text == 'f')) return *text == 't' ? 1 : 0;
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is the point everywhere; a text it cannot
    // read leaves 0.
    std::from_chars(text, text + length, value);
    return value;
}

QDateTime dateTimeFrom(const char* text, int length) {
    // "YYYY-MM-DD HH:MM:SS[.ffffff][+zz]": the layer's dates have whole seconds
    // and no zone.
    return dateTimeFromText(QString::fromLatin1(text, std::min(length, 19)));
}

} // namespace

PgCursor::PgCursor(PgSession& session, QByteArray name, std::shared_ptr<const TranslatedStatement> statement,
                   PgResult first)
    : m_session(&session), m_name(std::move(name)), m_statement(std::move(statement)),
      m_batch(std::move(first)), m_batchSize(kFirstBatch) {
    learnColumns();
    // A first batch that is not full already holds the whole result, so the server's cursor is
    // given up at once.
    if (m_batch.rows() < kFirstBatch) close();
}

PgCursor::~PgCursor() {
    try {
        close();
    } catch (...) {
        // The cursor goes with its transaction at the latest.
    }
}

void PgCursor::close() {
    if (!m_open) return;
    // Cleared before the call, so that a failure in cursorClosed does not make the destructor try
    // again.
    m_open = false;
    if (m_session) {
        m_session->cursorClosed(this, m_name);
    }
}

void PgCursor::learnColumns() {
    PGresult* r = m_batch.get();
    const int count = PQnfields(r);
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromUtf8(PQfname(r, i));
        // PostgreSQL folds unquoted names to small letters; capitals give them the form Oracle
        // reports, and quoted names keep theirs.
        if (!m_statement->quotedNames.contains(name)) name = name.toUpper();
        m_names << name;
        const Oid type = PQftype(r, i);
        // For VARCHAR and CHAR the modifier is the declared length plus 4: VARCHAR(30) has 34 and
        // gives size 30. Without a length it is -1 and the size stays 0.
        const int modifier = PQfmod(r, i);
        TFieldType field = ftString;
        int size = 0;
        if (isNumber(type))
            field = ftFloat;
        else if (type == kDate || type == kTimestamp || type == kTimestampTz)
            field = ftDateTime;
        else if (type == kBytea)
            field = ftBlob;
        else if (type == kText && PQftable(r, i) != InvalidOid && !m_statement->textColumns.contains(i))
            field = ftMemo; // a CLOB column; computed texts stay strings
        else if ((type == kVarchar || type == kBpchar) && modifier > 4)
            size = modifier - 4;
        m_types << field;
        m_sizes << size;
    }
}

bool PgCursor::next() {
    if (m_atEnd) return false;
    if (++m_row < m_batch.rows()) return true;
    for (;;) {
        if (!m_pending.empty()) {
            m_batch = std::move(m_pending.front());
            m_pending.pop_front();
        } else if (m_open && m_session) {
            // The batches grow from 64 to 256, 1024 and 4096 rows and stay there, so short reads
            // cost little and long ones need few round trips.
            m_batchSize = std::min(m_batchSize * 4, kLargestBatch);
            m_batch = m_session->command("FETCH " + QByteArray::number(m_batchSize) + " FROM " + m_name,
                                         m_statement->pieces.value(0));
            // A result of exactly 64 rows shows its end only here: the FETCH of 256 returns none,
            // the cursor is closed, and the next turn of the loop sets m_atEnd.
            if (m_batch.rows() < m_batchSize) close();
        } else {
            m_batch.reset();
            m_atEnd = true;
            return false;
        }
        m_row = 0;
        if (m_batch.rows() > 0) return true;
    }
}

Variant PgCursor::value(int column) const {
    if (m_atEnd || m_row < 0 || m_row >= m_batch.rows()) return Variant();
    PGresult* r = m_batch.get();
    if (PQgetisnull(r, m_row, column)) return Variant();
    const char* text = PQgetvalue(r, m_row, column);
    const int length = PQgetlength(r, m_row, column);
    switch (m_types[column]) {
    case ftFloat:
        return Variant(numberFrom(text, length));
    case ftDateTime: {
        const QDateTime dt = dateTimeFrom(text, length);
        // A date that cannot be read as one is handed over as its text and not lost as a null.
        return dt.isValid() ? Variant(dt) : Variant(QString::fromUtf8(text, length));
    }
    case ftBlob: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes) return Variant();
        // The bytes are copied before libpq's buffer is released; that buffer must be freed with
        // PQfreemem.
        QByteArray blob(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return blob.isEmpty() ? Variant() : Variant::fromBlob(blob);
    }
    default:
        // An empty text becomes null, as in Oracle, where the two are the same.
        return length == 0 ? Variant() : Variant(QString::fromUtf8(text, length));
    }
}

// Needs a current row, that is, a next() that returned true: unlike value, it does not check
// m_row. Numbers and texts go into the block directly, without a Variant for each cell.
void PgCursor::appendRow(RowBlock& block) const {
    block.addRow();
    PGresult* r = m_batch.get();
    const int count = static_cast<int>(m_types.size());
    for (int column = 0; column < count; ++column) {
        if (PQgetisnull(r, m_row, column)) continue;
        const char* text = PQgetvalue(r, m_row, column);
        const int length = PQgetlength(r, m_row, column);
        switch (m_types[column]) {
        case ftFloat:
            block.setNumber(column, numberFrom(text, length));
            break;
        case ftString:
        case ftMemo:
            block.setText(column, text, length);
            break;
        default:
            block.setValue(column, value(column));
            break;
        }
    }
}

void PgCursor::detach() {
    if (!m_open || !m_session) return;
    // The rows wait in m_pending, where next finds them after the current batch. They must be
    // fetched before close, which ends the server's cursor.
    m_pending.push_back(m_session->command("FETCH ALL FROM " + m_name, m_statement->pieces.value(0)));
    close();
}

} // namespace talvo::db
