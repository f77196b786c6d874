/*
 * Reads the Oracle number from the start of a failure's message and joins the message with its
 * detail for technical readers.
 */
#include "db/EDatabaseError.h"

#include <QRegularExpression>

namespace talvo::db {

int EDatabaseError::oracleCode() const {
    static const QRegularExpression code(QStringLiteral("^ORA-(\\d{5})"));
    const auto match = code.match(message());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString EDatabaseError::technicalText() const {
    return m_detail.isEmpty() ? message() : message() + QLatin1Char('\n') + m_detail;
}

} // namespace talvo::db
