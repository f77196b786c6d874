#pragma once

// Internal to the database layer (and its white-box tests, benchmarks and fuzzer, which link
// talvo_db_internals); the plug-in and the host see only the headers of src/platform/db.
#ifndef TALVO_DB_INTERNALS
#error "a private header of the database layer: use the public headers of db/"
#endif

// Rows of a dataset read together; internal to the database layer.

#include "core/Variant.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

namespace talvo::db {

// Rows held compactly, as the engine hands them over: numbers as doubles, texts as their UTF-8 bytes in
// one buffer, anything else (dates, blobs) as a variant on the side. A value is built when it is read,
// so a cached row costs a few bytes per column and no allocation of its own. Each row has an id (for
// bookmarks) and an order key, taken from the block's first row.
class RowBlock {
public:
    RowBlock(int width, qint64 firstId, double firstOrder)
        : m_width(width), m_firstId(firstId), m_firstOrder(firstOrder) {}
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    // A block for new rows: one given back earlier (it keeps the room it had), or a new one. A query
    // that opens again (a detail following its master, a listing walking its rows) so reuses the
    // memory of the rows it dropped instead of asking the system for it again.
    static std::unique_ptr<RowBlock> create(int width, qint64 firstId, double firstOrder);
    // Takes the blocks for reuse, while the room kept stays within a limit; frees the rest.
    static void recycle(std::vector<std::unique_ptr<RowBlock>>& blocks);

    // Room for `rows` rows and `textBytes` bytes of text without growing.
    void reserve(int rows, size_t textBytes = 0);
    size_t textBytes() const { return m_text.size(); }

    // Adds a row of null cells; the reader then sets the cells of that last row, by column.
    void addRow() {
        const size_t width = static_cast<size_t>(m_width);
        if (m_cells + width > m_capacity) grow(m_cells + width);
        std::fill_n(m_kinds.get() + m_cells, width, Null);
        m_cells += width;
        ++m_rows;
    }
    void setNumber(int column, double number) {
        const size_t cell = lastRowCell(column);
        m_kinds[cell] = Number;
        m_payloads[cell].number = number;
    }
    // The empty text stays null, as the layer reads it.
    void setText(int column, const char* utf8, int bytes);
    void setValue(int column, const Variant& value);

    int width() const { return m_width; }
    quint32 rowCount() const { return m_rows; }
    qint64 id(quint32 row) const { return m_firstId + row; }
    double order(quint32 row) const { return m_firstOrder + row; }
    Variant value(quint32 row, int column) const {
        const size_t cell =
            static_cast<size_t>(row) * static_cast<size_t>(m_width) + static_cast<size_t>(column);
        switch (m_kinds[cell]) {
        case Null:
            return Variant();
        case Number:
            return Variant(m_payloads[cell].number);
        default:
            return storedValue(cell);
        }
    }
    QList<Variant> values(quint32 row) const;

private:
    enum Kind : quint8 { Null, Number, Text, Other };
    union Payload {
        double number;
        struct {
            quint32 offset;
            quint32 length;
        } text;
        quint64 other;
    };
    Variant storedValue(size_t cell) const;
    size_t capacityBytes() const;
    size_t lastRowCell(int column) const { return m_cells - static_cast<size_t>(m_width - column); }
    // Room for at least `cells` cells, the ones set so far kept.
    void grow(size_t cells);

    int m_width;
    qint64 m_firstId;
    double m_firstOrder;
    quint32 m_rows = 0;
    // The cells, row by row; a payload is read only where the kind says it holds something.
    std::unique_ptr<Kind[]> m_kinds;
    std::unique_ptr<Payload[]> m_payloads;
    size_t m_cells = 0;
    size_t m_capacity = 0;
    std::vector<char> m_text;
    std::vector<Variant> m_others;
};

} // namespace talvo::db
