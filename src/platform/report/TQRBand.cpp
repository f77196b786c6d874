/*
 * Keeps a band's elements and asks beforePrint handlers whether it prints. Constructing a band
 * registers it with its report, and its width is read from there, so it follows the page
 * orientation.
 */
#include "TQRBand.h"

#include "TQRPrintable.h"
#include "TQuickRep.h"

namespace talvo::report {

TQRBand::TQRBand(TQuickRep* report, BandType type, const QString& name, double height)
    : QObject(report), m_type(type), m_height(height) {
    setObjectName(name);
    if (report) report->attach(this);
}

TQuickRep* TQRBand::report() const {
    return qobject_cast<TQuickRep*>(parent());
}

double TQRBand::width() const {
    const TQuickRep* rep = report();
    return rep ? rep->bandWidth() : 0;
}

double TQRBand::rightmostEdge() const {
    double edge = 0;
    for (const TQRPrintable* e : m_elements)
        edge = qMax(edge, e->right());
    return edge;
}

void TQRBand::removeElement(TQRPrintable* element) {
    // Only an element of this band is deleted. It leaves the list first, so the destroyed handler
    // finds nothing more to remove.
    if (m_elements.removeOne(element)) delete element;
}

bool TQRBand::runBeforePrint() {
    // A band without handlers prints; a handler stops it by writing false through the pointer.
    bool print = true;
    emit beforePrint(this, &print);
    return print;
}

void TQRBand::attach(TQRPrintable* element) {
    m_elements.append(element);
    // An element destroyed by other means leaves the list too.
    connect(element, &QObject::destroyed, this, [this, element] { m_elements.removeOne(element); });
}

} // namespace talvo::report
