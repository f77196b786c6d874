#include "db/RowBlock.h"

#include <QList>
#include <QString>

#include <cstring>

namespace talvo::db {

void RowBlock::reserve(int rows) {
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(m_width);
    m_kinds.reserve(cells);
    m_payloads.reserve(cells);
}

void RowBlock::appendText(const char* utf8, int bytes) {
    if (bytes <= 0) {
        appendNull();
        return;
    }
    Payload p;
    p.text.offset = static_cast<quint32>(m_text.size());
    p.text.length = static_cast<quint32>(bytes);
    m_text.insert(m_text.end(), utf8, utf8 + bytes);
    pushCell(Text, p);
}

void RowBlock::appendValue(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Null:
        appendNull();
        return;
    case Variant::Type::Float:
        appendNumber(value.asFloat());
        return;
    default:
        break;
    }
    // Texts keep the exact value they were given (also the empty one); they are rare on this path.
    Payload p;
    p.other = m_others.size();
    m_others.push_back(value);
    pushCell(Other, p);
}

Variant RowBlock::value(quint32 row, int column) const {
    const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(m_width) + static_cast<size_t>(column);
    const Payload& p = m_payloads[cell];
    switch (m_kinds[cell]) {
    case Null:
        return Variant();
    case Number:
        return Variant(p.number);
    case Text:
        return Variant(QString::fromUtf8(m_text.data() + p.text.offset, p.text.length));
    case Other:
        return m_others[static_cast<size_t>(p.other)];
    }
    return Variant();
}

QList<Variant> RowBlock::values(quint32 row) const {
    QList<Variant> out;
    out.reserve(m_width);
    for (int c = 0; c < m_width; ++c)
        out.append(value(row, c));
    return out;
}

} // namespace talvo::db
