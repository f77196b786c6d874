#include "vcl/TDBNumEdit.h"

#include "core/Exception.h"
#include "core/FormatFloat.h"
#include "core/NumberText.h"

#include <QLineEdit>

namespace talvo::vcl {

TDBNumEdit::TDBNumEdit(QWidget* parent) : TDBEdit(parent) {
    lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(2);
}

void TDBNumEdit::setDecimals(int decimals) {
    m_decimals = std::max(0, decimals);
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
    double value = 0;
    return TryStrToFloat(Text(), value) ? value : 0;
}

// The typed text is read whole, with no more decimals than the edit shows, or refused with the
// value and the field named; the field then keeps what it held.
void TDBNumEdit::writeField(const QString& text) {
    if (text.trimmed().isEmpty()) {
        Field()->Clear();
        return;
    }
    double value = 0;
    if (!TryStrToFloat(text, value) || DecimalPlaces(text) > m_decimals) Field()->refuseValue(text);
    Field()->setAsFloat(value);
}

} // namespace talvo::vcl
