/*
 * Turns recorded pages into printer bytes. A job starts with a header that resets the printer and
 * sets character table, line spacing, page length and default pitch; each page then goes out in
 * print order and ends with a form feed. Around each item the pitch and styles are set and undone,
 * so the next one starts from the default state. Text passes through appendPrintable, which uses
 * two tables built on first use and shared by all encoders.
 */
#include "dotmatrix/EscPEncoder.h"

#include <QHash>

#include <array>

#include <iconv.h>

namespace talvo::dotmatrix {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;  // condensed on
constexpr char DC2 = 0x12; // condensed off
constexpr char FF = 0x0C;

// The length is taken from the list, not from a terminator, because commands may hold zero bytes,
// as the one that ends expanded print does.
void put(QByteArray& out, std::initializer_list<char> bytes) {
    out.append(bytes.begin(), static_cast<qsizetype>(bytes.size()));
}

// Each branch sends both the base pitch and the condensed state, so the result does not depend on
// the pitch set before. A font with no pitch flag ends in the last branch, 17 cpi.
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

// Sends a command only for the styles in `font`, so the call that switches off must get the same
// font as the one that switched on.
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
    // The decomposition splits a letter from its accents, and only printable ASCII is kept: "ã"
    // leaves "a", "…" gives three dots, and "ß", which has no decomposition, ends as "?". The
    // result is thus never empty.
    for (const QChar d : QString(ch).normalized(QString::NormalizationForm_KD))
        if (d.unicode() >= 0x20 && d.unicode() < 0x7F) base.append(static_cast<char>(d.unicode()));
    return base.isEmpty() ? QByteArray("?") : base;
}

// The Latin-1 letters are worked out once.
const QByteArray& latin1Plain(char16_t u) {
    // Holds 0xA0 to 0xFF only: a caller must have dealt with lower codes before, as the index is
    // not checked.
    static const auto table = [] {
        std::array<QByteArray, 0x60> t;
        for (char16_t c = 0xA0; c <= 0xFF; ++c)
            t[c - 0xA0] = plainLetters(QChar(c));
        return t;
    }();
    return table[u - 0xA0];
}

// Code page 850's upper half, from the system's converter: the byte of each character it holds.
const QHash<char16_t, char>& codePage850() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        // With the byte order named, the converter writes no byte order mark, which would take up
        // the two bytes of `u`.
        iconv_t cd = iconv_open("UTF-16LE", "CP850");
        // Without the converter the table stays empty, and appendPrintable falls back to plain
        // letters for what is not ASCII.
        if (cd == reinterpret_cast<iconv_t>(-1)) return t;
        // The counter is an int because an 8-bit one could never pass 0xFF to end the loop.
        for (int b = 0x80; b <= 0xFF; ++b) {
            char in = static_cast<char>(b);
            char16_t u = 0;
            char* inp = &in;
            auto* outp = reinterpret_cast<char*>(&u);
            size_t inLeft = 1;
            size_t outLeft = sizeof u;
            // Only bytes that convert to exactly one UTF-16 unit are entered; `outLeft` is 0 when
            // both bytes of `u` were written.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
                t.insert(u, in);
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

} // namespace

void EscPEncoder::appendPrintable(const QString& text, QByteArray& out) const {
    if (m_acentuacao == TAcentuacao::PC850) {
        const QHash<char16_t, char>& table = codePage850();
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= 0x20 && u < 0x7F)
                out.append(static_cast<char>(u));
            else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
                out.append(' ');
            else if (const auto it = table.constFind(u); it != table.cend())
                out.append(it.value());
            else // not in the printer's table: its plain letters
                out.append(u <= 0xFF ? latin1Plain(u) : plainLetters(ch));
        }
        return;
    }
    // With transliteration even the Latin-1 letters are reduced to plain ones; otherwise 0xA0 to
    // 0xFF go out as their own codes.
    const bool plain = m_acentuacao == TAcentuacao::Transliterate;
    const qsizetype start = out.size();
    // Room for one byte per character, written through `p` without growing. This holds until a
    // character needs more than one byte.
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
                // Cuts the bytes not yet written, so that appending continues right after the last
                // good one. For "a…b" three bytes were reserved: "a" is kept, "..." is appended,
                // and the call below handles "b". `p` must not be used after this, as the buffer
                // may move.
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
    // The reset comes first because it would undo the settings that follow.
    put(out, {ESC, '@'});
    // Code page 850 into character table 1, table 1 in use (the reset above chose the default), and
    // 0x80-0x9F printed as its letters (ç, é, â, Ç, É...): a printer set to ESC 7 takes them as controls.
    if (m_acentuacao == TAcentuacao::PC850) put(out, {ESC, '(', 't', 3, 0, 1, 3, 0, ESC, 't', 1, ESC, '6'});
    // Spacing goes before the page length, which the printer works out from the spacing in force:
    // 66 lines at 6 per inch make 11 inches.
    put(out, {ESC, setup.linesPerInch == 8 ? '0' : '2'});
    // Outside 1 to 127 no length is sent, and the printer keeps the one it has after the reset.
    if (setup.lines >= 1 && setup.lines <= 127) put(out, {ESC, 'C', static_cast<char>(setup.lines)});
    selectPitch(pitchFlags(setup.defaultPitch), out);
}

void EscPEncoder::appendPage(const PageSetup& setup, const QList<PrintItem>& items, QByteArray& out) const {
    // Takes the items as they stand in the list, which must already be sorted by line.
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
        // Distance from the left margin in 1/60 inch, rounded to nearest by adding half the
        // divisor. Column 81 at 10 cpi gives (9600 + 10) / 20 = 480, 8 inches, sent low byte first
        // as 224 and 1.
        const int dots = ((item.column - 1) * 120 + setup.defaultPitch) / (2 * setup.defaultPitch);
        put(out, {ESC, '$', static_cast<char>(dots & 0xFF), static_cast<char>(dots >> 8)});
        const quint16 pitch = item.font & Fonte::Passos;
        selectPitch(item.font, out);
        switchStyles(item.font, true, out);
        appendPrintable(item.text, out);
        switchStyles(item.font, false, out);
        // If the item's pitch is the default one, the printer is already there and the command is
        // saved.
        if (pitch != (defaultPitch & Fonte::Passos)) selectPitch(defaultPitch, out);
    }
    // Sent for a page without items too, so a blank page still comes out.
    out.append('\r');
    out.append(FF);
}

QByteArray EscPEncoder::encode(const PageGrid& grid) const {
    QByteArray out;
    appendHeader(grid.setup(), out);
    std::vector<int> order;
    for (int i = 0; i < grid.pageCount(); ++i) {
        const QList<PrintItem>& items = grid.recorded(i);
        // Sorts indices by line, then column, as items may be recorded in any order; the items are
        // not copied, and `order` keeps its memory from page to page.
        PageGrid::printOrder(items, order);
        appendPage(grid.setup(), items, order, out);
        // The pages of a job are alike: room for all of them at the first one's size, once.
        if (i == 0) out.reserve(out.size() * grid.pageCount() * 9 / 8);
    }
    return out;
}

} // namespace talvo::dotmatrix
