#include "vcl/TMaskEdit.h"

#include <QHash>
#include <QLineEdit>

namespace talvo::vcl {

namespace {

// Classic mask characters and the Qt ones that mean the same: the classic mask marks a required digit
// with 0 and an optional one with 9, Qt the other way round; letters, alphanumerics and any character
// follow the same pattern with other letters.
QChar qtMaskChar(QChar c) {
    static const QHash<QChar, QChar> map{{u'0', u'9'}, {u'9', u'0'}, {u'L', u'A'}, {u'l', u'a'},
                                         {u'A', u'N'}, {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'},
                                         {u'#', u'#'}, {u'>', u'>'}, {u'<', u'<'}};
    return map.value(c);
}

// Characters that Qt reads as mask characters and the classic mask shows as they stand.
bool qtMeta(QChar c) {
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    return meta.contains(c);
}

} // namespace

QString TMaskEdit::toQtMask(const QString& mask) {
    if (mask.isEmpty()) return {};
    const QStringList parts = mask.split(QLatin1Char(';'));
    const QString body = parts.value(0);
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'!') continue; // trims leading blanks in the classic mask; Qt has no such marker
        if (c == u'<' && i + 1 < body.size() && body[i + 1] == u'>') {
            out += u'!'; // case conversion off
            ++i;
        } else if (c == u'\\' && i + 1 < body.size()) {
            out += u'\\';
            out += body[++i];
        } else if (const QChar q = qtMaskChar(c); !q.isNull()) {
            out += q;
        } else {
            if (qtMeta(c)) out += u'\\';
            out += c;
        }
    }
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    return out + u';' + blank;
}

void TMaskEdit::setEditMask(const QString& mask) {
    m_mask = mask;
    lineEdit()->setInputMask(toQtMask(mask));
}

} // namespace talvo::vcl
