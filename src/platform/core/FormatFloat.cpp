#include "FormatFloat.h"

#include "Variant.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

namespace {

bool isQuote(QChar c) {
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// The mask's first three sections (positive;negative;zero), split at ';' outside quoted text.
struct Sections {
    std::array<QStringView, 3> part;
    int count = 0;
};

// Where the section that starts at `from` ends: the next ';' outside quoted text, or the mask's end.
qsizetype sectionEnd(QStringView mask, qsizetype from) {
    QChar quote;
    for (qsizetype i = from; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            return i;
        }
    }
    return mask.size();
}

Sections splitSections(QStringView mask) {
    Sections sections;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = sectionEnd(mask, start);
        sections.part[sections.count++] = mask.sliced(start, end - start);
        // Anything after the third section is left out.
        if (end == mask.size() || sections.count == 3) break;
        start = end + 1;
    }
    return sections;
}

// What a section asks of the number.
struct Layout {
    int intPlaceholders = 0; // digit placeholders before the decimal point
    int minIntDigits = 0;    // placeholders from the first '0' before the point on
    int maxDecimals = 0;     // placeholders after the point
    int minDecimals = 0;     // placeholders after the point up to the last '0'
    bool thousands = false;
};

Layout analyse(QStringView section) {
    Layout layout;
    QChar quote;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (isQuote(c)) {
            quote = c;
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            layout.thousands = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++layout.maxDecimals;
                if (c == QLatin1Char('0')) layout.minDecimals = layout.maxDecimals;
            } else {
                ++layout.intPlaceholders;
                zeroSeen = zeroSeen || c == QLatin1Char('0');
                if (zeroSeen) ++layout.minIntDigits;
            }
        }
    }
    return layout;
}

// The magnitude of a number as decimal digits: value = 0.d1d2d3... x 10^point. Digit strings are short
// and stay in std::string's own buffer: formatting allocates only its result.
struct Digits {
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
};

Digits toDigits(double magnitude) {
    Digits d;
    if (magnitude == 0.0) return d;
    char buffer[32];
    // The shortest text that reads back as the number is quicker to get than a fixed precision, and
    // when it has at most 15 significant digits it is the number taken to 15 digits: 15-digit decimals
    // lie further apart than normal doubles, so the one within half a double's step is also the nearest.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    size_t e = text.find('e');
    // More than 15 digits (and the point), or a subnormal number, whose steps are coarser.
    if (e > 16 || magnitude < std::numeric_limits<double>::min()) {
        result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
        text = std::string_view(buffer, static_cast<size_t>(result.ptr - buffer));
        e = text.find('e');
    }
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = 0;
    const char* expBegin = text.data() + e + 1;
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    d.point = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds half away from zero, keeping `decimals` digits after the point.
void roundTo(Digits& d, int decimals) {
    const qsizetype keep = qsizetype(d.point) + decimals;
    if (keep >= qsizetype(d.digits.size())) return;
    if (keep < 0) {
        d = Digits();
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (!up) return;
    qsizetype i = keep - 1;
    while (i >= 0 && d.digits[size_t(i)] == '9')
        d.digits[size_t(i--)] = '0';
    if (i >= 0) {
        ++d.digits[size_t(i)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
    }
}

std::string integerDigits(const Digits& d, int minDigits) {
    std::string text;
    if (d.point > 0) {
        text = d.digits.substr(0, size_t(d.point));
        text.resize(size_t(d.point), '0');
    }
    const size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.size() < size_t(minDigits)) text.insert(0, size_t(minDigits) - text.size(), '0');
    return text;
}

std::string fractionDigits(const Digits& d, const Layout& layout) {
    std::string text = d.point < 0 ? std::string(size_t(-d.point), '0') + d.digits
                                   : d.digits.substr(std::min(d.digits.size(), size_t(d.point)));
    text.resize(size_t(layout.maxDecimals), '0');
    while (text.size() > size_t(layout.minDecimals) && text.back() == '0')
        text.pop_back();
    return text;
}

// Writes the digits into the section's placeholders and literal text.
class SectionWriter {
public:
    SectionWriter(const Layout& layout, std::string intDigits, std::string fracDigits,
                  const FormatSettings& fs)
        : m_layout(layout), m_int(std::move(intDigits)), m_frac(std::move(fracDigits)), m_fs(fs) {}

    QString write(QStringView section, bool minus) {
        m_out.reserve(section.size() + qsizetype(m_int.size() + m_int.size() / 3) + 2);
        if (minus) m_out += QLatin1Char('-');
        QChar quote;
        for (const QChar c : section) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                else
                    m_out += c;
            } else if (isQuote(c)) {
                quote = c;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
                placeholder();
            } else if (c == QLatin1Char('.')) {
                point();
            } else if (c != QLatin1Char(',')) {
                m_out += c;
            }
        }
        return m_out;
    }

private:
    void placeholder() {
        if (m_afterPoint) {
            if (m_fracPos < qsizetype(m_frac.size())) m_out += QLatin1Char(m_frac[size_t(m_fracPos++)]);
            return;
        }
        // Digits beyond the mask's placeholders all go out at the first one.
        const qsizetype upTo = ++m_placeholder - (m_layout.intPlaceholders - qsizetype(m_int.size()));
        while (m_intPos < upTo)
            integerDigit();
    }

    void point() {
        if (m_afterPoint) return;
        m_afterPoint = true;
        while (m_intPos < qsizetype(m_int.size())) // a mask with no integer placeholders (".00")
            integerDigit();
        if (!m_frac.empty()) m_out += m_fs.decimalSeparator;
    }

    void integerDigit() {
        m_out += QLatin1Char(m_int[size_t(m_intPos++)]);
        const qsizetype left = qsizetype(m_int.size()) - m_intPos;
        if (m_layout.thousands && left > 0 && left % 3 == 0 && !m_fs.thousandSeparator.isNull())
            m_out += m_fs.thousandSeparator;
    }

    const Layout& m_layout;
    const std::string m_int;
    const std::string m_frac;
    const FormatSettings& m_fs;
    QString m_out;
    bool m_afterPoint = false;
    qsizetype m_placeholder = 0;
    qsizetype m_intPos = 0;
    qsizetype m_fracPos = 0;
};

QString formatSection(QStringView section, const Digits& d, bool minus, const FormatSettings& fs) {
    const Layout layout = analyse(section);
    return SectionWriter(layout, integerDigits(d, layout.minIntDigits), fractionDigits(d, layout), fs)
        .write(section, minus);
}

// A mask of zeros with at most one point among them ("000000", "0.00"), the kind the print layouts use
// for every amount: how many digits it asks for before and after the point, or nothing for any other.
struct PlainMask {
    int intDigits = 0;
    int decimals = 0;
};

std::optional<PlainMask> plainMask(QStringView mask) {
    PlainMask plain;
    bool afterPoint = false;
    for (const QChar c : mask) {
        if (c == QLatin1Char('0'))
            ++(afterPoint ? plain.decimals : plain.intDigits);
        else if (c == QLatin1Char('.') && !afterPoint)
            afterPoint = true;
        else
            return std::nullopt;
    }
    if (plain.intDigits == 0 || (afterPoint && plain.decimals == 0)) return std::nullopt;
    return plain;
}

// What formatSection() gives for a plain mask, written straight from the digits.
QString formatPlain(const PlainMask& mask, double value, const FormatSettings& fs) {
    Digits digits = toDigits(std::fabs(value));
    roundTo(digits, mask.decimals);
    const bool zero = digits.isZero();
    const std::string intDigits = integerDigits(zero ? Digits() : digits, mask.intDigits);
    QString out;
    out.reserve(qsizetype(intDigits.size()) + mask.decimals + 2);
    if (value < 0 && !zero) out += QLatin1Char('-');
    out += QLatin1StringView(intDigits.data(), qsizetype(intDigits.size()));
    if (mask.decimals > 0) {
        out += fs.decimalSeparator;
        Layout layout;
        layout.maxDecimals = layout.minDecimals = mask.decimals;
        const std::string fraction = fractionDigits(zero ? Digits() : digits, layout);
        out += QLatin1StringView(fraction.data(), qsizetype(fraction.size()));
    }
    return out;
}

} // namespace

QString FormatFloat(const QString& mask, double value, const FormatSettings& settings) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (const std::optional<PlainMask> plain = plainMask(mask)) return formatPlain(*plain, value, settings);

    const Sections sections = splitSections(mask);
    const bool negative = value < 0;
    QStringView section = sections.part[0];
    bool minus = negative;
    if (negative && sections.count > 1 && !sections.part[1].isEmpty()) {
        section = sections.part[1];
        minus = false;
    }
    if (section.isEmpty()) return Variant(value).asString(settings);

    Digits digits = toDigits(std::fabs(value));
    roundTo(digits, analyse(section).maxDecimals);
    if (digits.isZero()) {
        // Zero (or a number that rounds to it) never shows a sign.
        section = sections.count > 2 && !sections.part[2].isEmpty() ? sections.part[2] : sections.part[0];
        if (section.isEmpty()) return Variant(0.0).asString(settings);
        return formatSection(section, Digits(), false, settings);
    }
    return formatSection(section, digits, minus, settings);
}

} // namespace talvo
