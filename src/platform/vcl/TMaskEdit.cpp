#include "vcl/TMaskEdit.h"

#include <QLineEdit>

namespace talvo::vcl {

QString TMaskEdit::toQtMask(const QString& mask) {
    if (mask.isEmpty()) return {};
    const QStringList parts = mask.split(QLatin1Char(';'));
    QString body = parts.value(0);
    body.remove(QLatin1Char('!'));
    // Classic "9" is an optional digit and "0" a required one, as in Qt.
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    return body + QLatin1Char(';') + blank;
}

void TMaskEdit::setEditMask(const QString& mask) {
    m_mask = mask;
    lineEdit()->setInputMask(toQtMask(mask));
}

} // namespace talvo::vcl
