#include "vcl/TDBNumEdit.h"

#include "core/Exception.h"
#include "core/FormatFloat.h"
#include "core/FormatSettings.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace talvo::vcl {

TDBNumEdit::TDBNumEdit(QWidget* parent) : TDBEdit(parent) {
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
}

void TDBNumEdit::setDecimals(int decimals) {
    m_decimals = std::max(0, decimals);
    const QChar sep = FormatSettings::defaults().decimalSeparator;
    const QString pattern = m_decimals > 0 ? QStringLiteral("-?\\d*(\\%1\\d{0,%2})?").arg(sep).arg(m_decimals)
                                           : QStringLiteral("-?\\d*");
    lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), lineEdit()));
    showField();
}

void TDBNumEdit::setShowSeparator(bool on) {
    m_showSeparator = on;
    showField();
}

QString TDBNumEdit::mask(bool grouped) const {
    QString m = grouped ? QStringLiteral(",0") : QStringLiteral("0");
    if (m_decimals > 0) m += QLatin1Char('.') + QString(m_decimals, QLatin1Char('0'));
    return m;
}

QString TDBNumEdit::fieldText(bool focused) const {
    talvo::db::TField* f = Field();
    if (!f || f->IsNull()) return {};
    return FormatFloat(mask(!focused && m_showSeparator), f->AsFloat());
}

double TDBNumEdit::Value() const {
    QString text = Text();
    text.remove(FormatSettings::defaults().thousandSeparator);
    text.replace(FormatSettings::defaults().decimalSeparator, QLatin1Char('.'));
    return text.toDouble();
}

void TDBNumEdit::writeField(const QString& text) {
    if (text.trimmed().isEmpty() || text == QLatin1String("-")) {
        Field()->Clear();
        return;
    }
    Field()->setAsFloat(Value());
}

} // namespace talvo::vcl
