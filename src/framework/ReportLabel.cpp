/*
 * Adds a label to a band, sets its caption and returns it so the caller can go on adjusting
 * alignment or font.
 */
#include "ReportLabel.h"

#include "report/TQRBand.h"
#include "report/TQRLabel.h"

using namespace talvo::report;

TQRLabel* addReportLabel(TQRBand* band, const char* name, const QString& caption, double left, double top,
                         double width, double height) {
    TQRLabel* l = band->add<TQRLabel>(QString::fromLatin1(name), left, top, width, height);
    l->setCaption(caption);
    return l;
}
