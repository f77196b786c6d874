#include "NumberText.h"

#include <cmath>

namespace talvo {

namespace {

bool isAsciiDigit(QChar ch) {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

} // namespace

bool TryStrToFloat(const QString& text, double& value, const FormatSettings& settings) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString plain;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        if (t[i] == QLatin1Char('-')) plain += QLatin1Char('-');
        ++i;
    }
    // The integer part: its first group takes one to three digits when groups follow, each later
    // group exactly three.
    qsizetype group = 0;
    bool grouped = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        if (isAsciiDigit(t[i])) {
            plain += t[i];
            ++group;
            ++digits;
        } else if (t[i] == settings.thousandSeparator && t[i] != settings.decimalSeparator) {
            // With '.' as thousand separator, "1.234.567" closes groups of 1 and 3 here and leaves
            // 3 for the check after the loop; "1234.567" fails at once on its group of four.
            if (group == 0 || (grouped ? group != 3 : group > 3)) return false;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3) return false;
    if (i < t.size() && t[i] == settings.decimalSeparator) {
        plain += QLatin1Char('.');
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i, ++digits)
            plain += t[i];
    }
    // A lone sign or decimal separator gets this far with no digits.
    if (i != t.size() || digits == 0) return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

int DecimalPlaces(const QString& text, const FormatSettings& settings) {
    // "0,40" gives 4 - 1 - 1 = 2.
    const QString t = text.trimmed();
    const qsizetype at = t.indexOf(settings.decimalSeparator);
    return at < 0 ? 0 : static_cast<int>(t.size() - at - 1);
}

} // namespace talvo
