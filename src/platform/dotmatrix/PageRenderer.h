#pragma once

#include "dotmatrix/PageGrid.h"

#include <QSizeF>

class QPainter;

namespace talvo::dotmatrix {

// Paints a page as it prints: a sheet of the form's size with every item at its physical place, in a
// monospaced font scaled to the item's pitch. Shared by the preview and the PDF export.
class PageRenderer {
public:
    // Size of the form in inches: columns at the default pitch wide, lines at the line spacing long.
    static QSizeF formSizeInches(const PageSetup& setup);
    // Paints on `painter` at `dpiX` x `dpiY` device units per inch, origin at the form's top left.
    static void paint(QPainter& painter, const PageSetup& setup, const QList<PrintItem>& items, double dpiX,
                      double dpiY);
};

} // namespace talvo::dotmatrix
