#include "TQRSysData.h"

#include "core/FormatSettings.h"

namespace talvo::report {
namespace {

// Date and time in the library's formats ("dd/mm/yyyy", "hh:nn:ss" with its own separators).
QString dateText(const QDate& d) {
    const QChar sep = FormatSettings::defaults().dateSeparator;
    QString format = FormatSettings::defaults().shortDateFormat;
    format.replace(QLatin1Char('/'), sep).replace(QStringLiteral("mm"), QStringLiteral("MM"));
    return d.toString(format);
}

QString timeText(const QTime& t) {
    QString format = FormatSettings::defaults().longTimeFormat;
    format.replace(QStringLiteral("nn"), QStringLiteral("mm"))
        .replace(QStringLiteral("hh"), QStringLiteral("HH"));
    return t.toString(format);
}

} // namespace

// Like a label, system data takes the width of its text unless told otherwise.
TQRSysData::TQRSysData(TQRBand* band, const QString& name) : TQRPrintable(band, name) {
    setAutoSize(true);
}

QString TQRSysData::value(const PrintContext& context) const {
    switch (m_data) {
    case Data::DateTime:
        return m_text + dateText(context.printedAt.date()) + QLatin1Char(' ') +
               timeText(context.printedAt.time());
    case Data::Date:
        return m_text + dateText(context.printedAt.date());
    case Data::Time:
        return m_text + timeText(context.printedAt.time());
    case Data::PageNumber:
        return m_text + QString::number(context.pageNumber);
    }
    return m_text;
}

QList<PageItem> TQRSysData::render(const PrintContext& context) const {
    return renderText(value(context), context, false, false);
}

} // namespace talvo::report
