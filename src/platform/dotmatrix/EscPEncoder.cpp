#include "dotmatrix/EscPEncoder.h"

#include <array>

namespace talvo::dotmatrix {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;  // condensed on
constexpr char DC2 = 0x12; // condensed off
constexpr char FF = 0x0C;

void put(QByteArray& out, std::initializer_list<char> bytes) {
    out.append(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

void selectPitch(quint16 font, QByteArray& out) {
    // Base pitch (10, 12 or 15 cpi), condensed on top of 10 or 12 for 17 and 20 cpi.
    if (font & Fonte::Cpi10)
        put(out, {ESC, 'P', DC2});
    else if (font & Fonte::Cpi12)
        put(out, {ESC, 'M', DC2});
    else if (font & Fonte::Cpi15)
        put(out, {ESC, 'g', DC2});
    else if (font & Fonte::Cpi20)
        put(out, {ESC, 'M', SI});
    else
        put(out, {ESC, 'P', SI});
}

void switchStyles(quint16 font, bool on, QByteArray& out) {
    if (font & Fonte::Expandido) put(out, {ESC, 'W', on ? '\1' : '\0'});
    if (font & Fonte::Negrito) put(out, {ESC, on ? 'E' : 'F'});
    if (font & Fonte::Italico) put(out, {ESC, on ? '4' : '5'});
    if (font & Fonte::Sublinhado) put(out, {ESC, '-', on ? '1' : '0'});
}

} // namespace

namespace {

// Plain letters of a character ("ã" -> "a", "º" -> "o"): its compatibility decomposition without marks.
QByteArray plainLetters(QChar ch) {
    QByteArray base;
    for (const QChar d : QString(ch).normalized(QString::NormalizationForm_KD))
        if (d.unicode() >= 0x20 && d.unicode() < 0x7F) base.append(static_cast<char>(d.unicode()));
    return base.isEmpty() ? QByteArray("?") : base;
}

// The Latin-1 letters are worked out once.
const QByteArray& latin1Plain(char16_t u) {
    static const auto table = [] {
        std::array<QByteArray, 0x60> t;
        for (char16_t c = 0xA0; c <= 0xFF; ++c)
            t[c - 0xA0] = plainLetters(QChar(c));
        return t;
    }();
    return table[u - 0xA0];
}

} // namespace

void EscPEncoder::appendPrintable(const QString& text, QByteArray& out) const {
    const bool plain = m_acentuacao == TAcentuacao::Transliterate;
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0x20 && u < 0x7F) {
            *p++ = static_cast<char>(u);
        } else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
            *p++ = ' ';
        } else if (!plain && u <= 0xFF) {
            *p++ = static_cast<char>(u);
        } else {
            const QByteArray base = u <= 0xFF ? latin1Plain(u) : plainLetters(text.at(i));
            if (base.size() == 1) {
                *p++ = base.at(0);
            } else { // expands: finish the rest on the slow path
                out.truncate(p - out.data());
                out.append(base);
                appendPrintable(text.mid(i + 1), out);
                return;
            }
        }
    }
}

QByteArray EscPEncoder::printableBytes(const QString& text) const {
    QByteArray out;
    appendPrintable(text, out);
    return out;
}

void EscPEncoder::appendHeader(const PageSetup& setup, QByteArray& out) const {
    put(out, {ESC, '@'});
    put(out, {ESC, setup.linesPerInch == 8 ? '0' : '2'});
    if (setup.lines >= 1 && setup.lines <= 127) put(out, {ESC, 'C', static_cast<char>(setup.lines)});
    selectPitch(pitchFlags(setup.defaultPitch), out);
}

void EscPEncoder::appendPage(const PageSetup& setup, const QList<PrintItem>& items, QByteArray& out) const {
    std::vector<int> order(static_cast<std::size_t>(items.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    appendPage(setup, items, order, out);
}

void EscPEncoder::appendPage(const PageSetup& setup, const QList<PrintItem>& items,
                             const std::vector<int>& order, QByteArray& out) const {
    const quint16 defaultPitch = pitchFlags(setup.defaultPitch);
    int line = 1;
    for (const int index : order) {
        const PrintItem& item = items[index];
        if (item.line > line) {
            out.append('\r');
            out.append(QByteArray(item.line - line, '\n'));
            line = item.line;
        }
        const int dots = ((item.column - 1) * 120 + setup.defaultPitch) / (2 * setup.defaultPitch);
        put(out, {ESC, '$', static_cast<char>(dots & 0xFF), static_cast<char>(dots >> 8)});
        const quint16 pitch = item.font & Fonte::Passos;
        selectPitch(item.font, out);
        switchStyles(item.font, true, out);
        appendPrintable(item.text, out);
        switchStyles(item.font, false, out);
        if (pitch != (defaultPitch & Fonte::Passos)) selectPitch(defaultPitch, out);
    }
    out.append('\r');
    out.append(FF);
}

QByteArray EscPEncoder::encode(const PageGrid& grid) const {
    QByteArray out;
    appendHeader(grid.setup(), out);
    std::vector<int> order;
    for (int i = 0; i < grid.pageCount(); ++i) {
        const QList<PrintItem>& items = grid.recorded(i);
        PageGrid::printOrder(items, order);
        appendPage(grid.setup(), items, order, out);
    }
    return out;
}

} // namespace talvo::dotmatrix
