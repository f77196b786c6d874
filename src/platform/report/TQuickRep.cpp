/*
 * Owns the report's settings and band list and feeds freshly prepared pages to the PDF writer,
 * printer or preview.
 */
#include "TQuickRep.h"

#include "ReportLayout.h"
#include "ReportPainter.h"
#include "ReportPrinter.h"
#include "TQRPreview.h"

namespace talvo::report {

TQuickRep::TQuickRep(QObject* parent, const QString& name)
    : QObject(parent), m_font(QStringLiteral("Arial"), 10) {
    setObjectName(name);
}

TQuickRep::~TQuickRep() = default;

TQRBand* TQuickRep::band(BandType type) const {
    for (TQRBand* b : m_bands)
        if (b->bandType() == type) return b;
    return nullptr;
}

QList<ReportPage> TQuickRep::preparePages() {
    bool print = true;
    emit beforePrint(this, &print);
    // A refusal gives an empty list, which callers must accept.
    if (!print) return {};
    // A preset print time takes precedence over the clock.
    const QDateTime when = m_printedAt.isValid() ? m_printedAt : QDateTime::currentDateTime();
    return ReportLayout(*this, when).pages();
}

void TQuickRep::exportToPdf(const QString& fileName) {
    ReportPainter::writePdf(fileName, preparePages(), m_page, m_title);
}

void TQuickRep::print() {
    ReportPrinter::print(preparePages(), m_page, m_title);
}

void TQuickRep::preview() {
    TQRPreview preview(this);
    preview.exec();
}

void TQuickRep::attach(TQRBand* band) {
    m_bands.append(band);
    // By the time destroyed is emitted the band part is gone, so the pointer may only be compared,
    // not used.
    connect(band, &QObject::destroyed, this, [this, band] { m_bands.removeOne(band); });
}

} // namespace talvo::report
