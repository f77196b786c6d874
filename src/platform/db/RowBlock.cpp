/*
 * Keeps rows of cells in flat buffers and passes emptied blocks from one dataset to the next
 * through a process-wide pool. A cell is a kind plus a payload: texts are appended to one shared
 * byte buffer, other stored values to a list, and the payload says where they lie. recycle empties
 * blocks into the pool and create takes one out, so buffers already allocated serve again. The
 * mutex guards the pool alone, not the cells of a block.
 */
#include "RowBlock.h"

#include <QList>
#include <QString>

#include <cstring>
#include <mutex>

namespace talvo::db {

namespace {

// Blocks given back, for the next rows read; process-wide (datasets come and go), with a limit on
// the room kept.
// Datasets closed while statics are torn down (at exit) find no pool and free their blocks.
bool poolGone = false;

struct SparePool {
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;
    std::mutex mutex;
    std::vector<std::unique_ptr<RowBlock>> blocks;
    size_t bytes = 0;
    ~SparePool() { poolGone = true; }
};

// The flag is read on each call, so a caller that comes after the pool's destruction gets null and
// does not touch the dead mutex.
SparePool* sparePool() {
    static SparePool pool;
    return poolGone ? nullptr : &pool;
}

} // namespace

std::unique_ptr<RowBlock> RowBlock::create(int width, qint64 firstId, double firstOrder) {
    std::unique_ptr<RowBlock> block;
    if (SparePool* pool = sparePool()) {
        std::lock_guard lock(pool->mutex);
        if (!pool->blocks.empty()) {
            // A spare fits any width, because its capacity counts cells and not rows.
            block = std::move(pool->blocks.back());
            pool->blocks.pop_back();
            pool->bytes -= block->capacityBytes();
        }
    }
    if (!block) return std::make_unique<RowBlock>(width, firstId, firstOrder);
    block->m_width = width;
    block->m_firstId = firstId;
    block->m_firstOrder = firstOrder;
    return block;
}

void RowBlock::recycle(std::vector<std::unique_ptr<RowBlock>>& blocks) {
    SparePool* pool = sparePool();
    for (auto& block : blocks) {
        if (!pool) break;
        block->m_rows = 0;
        block->m_cells = 0;
        block->m_text.clear();
        block->m_others.clear();
        // create subtracts the same figure when it takes the block out, so the total holds only
        // while the capacity of a pooled block stays as it is.
        const size_t bytes = block->capacityBytes();
        std::lock_guard lock(pool->mutex);
        if (pool->bytes + bytes > SparePool::kMaxBytes) break; // the rest is freed below
        pool->bytes += bytes;
        pool->blocks.push_back(std::move(block));
    }
    blocks.clear();
}

size_t RowBlock::capacityBytes() const {
    return m_capacity * (sizeof(Kind) + sizeof(Payload)) + m_text.capacity() +
           m_others.capacity() * sizeof(Variant);
}

void RowBlock::reserve(int rows, size_t textBytes) {
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(m_width);
    if (cells > m_capacity) grow(cells);
    m_text.reserve(textBytes);
}

// At least doubles, which keeps copies few when rows arrive one by one: a capacity of 100 asked
// for 101 cells becomes 200. The new arrays start uninitialised and only the m_cells cells in use
// are copied.
void RowBlock::grow(size_t cells) {
    const size_t capacity = std::max(cells, m_capacity * 2);
    auto kinds = std::make_unique_for_overwrite<Kind[]>(capacity);
    auto payloads = std::make_unique_for_overwrite<Payload[]>(capacity);
    std::copy_n(m_kinds.get(), m_cells, kinds.get());
    std::copy_n(m_payloads.get(), m_cells, payloads.get());
    m_kinds = std::move(kinds);
    m_payloads = std::move(payloads);
    m_capacity = capacity;
}

void RowBlock::setText(int column, const char* utf8, int bytes) {
    if (bytes <= 0) return;
    const size_t cell = lastRowCell(column);
    m_kinds[cell] = Text;
    m_payloads[cell].text.offset = static_cast<quint32>(m_text.size());
    m_payloads[cell].text.length = static_cast<quint32>(bytes);
    m_text.insert(m_text.end(), utf8, utf8 + bytes);
}

void RowBlock::setValue(int column, const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Null:
        return;
    case Variant::Type::Float:
        setNumber(column, value.asFloat());
        return;
    default:
        break;
    }
    // Texts keep the exact value they were given (also the empty one); they are rare on this path.
    const size_t cell = lastRowCell(column);
    m_kinds[cell] = Other;
    m_payloads[cell].other = m_others.size();
    m_others.push_back(value);
}

// A text or another stored value.
Variant RowBlock::storedValue(size_t cell) const {
    const Payload& p = m_payloads[cell];
    // Any kind but Text is read as an index into m_others, so callers must ask only for cells of
    // kind Text or Other.
    if (m_kinds[cell] == Text)
        return Variant(QString::fromUtf8(m_text.data() + p.text.offset, p.text.length));
    return m_others[static_cast<size_t>(p.other)];
}

QList<Variant> RowBlock::values(quint32 row) const {
    QList<Variant> out;
    out.reserve(m_width);
    for (int c = 0; c < m_width; ++c)
        out.append(value(row, c));
    return out;
}

} // namespace talvo::db
