#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace talvo::report {

// Element positions and band sizes are pixels at 96 per inch; paper and margins are millimetres.
constexpr double kPixelsPerInch = 96.0;
constexpr double mmToPixels(double mm) {
    return mm * kPixelsPerInch / 25.4;
}

enum class Orientation { Portrait, Landscape };

// Paper, orientation and margins of a report. The printable band width follows the orientation, so
// turning the page to landscape widens every band.
class PageSetup {
public:
    QPageSize::PageSizeId paper = QPageSize::A4;
    Orientation orientation = Orientation::Portrait;
    double leftMarginMm = 10;
    double topMarginMm = 10;
    double rightMarginMm = 10;
    double bottomMarginMm = 10;

    void setMargins(double leftMm, double topMm, double rightMm, double bottomMm);

    // Paper size in millimetres as oriented.
    QSizeF paperSizeMm() const;
    // Whole page in pixels, as oriented.
    QSizeF pageSizePx() const;
    // Area inside the margins, in page pixels.
    QRectF contentRectPx() const;
    // Width of every band: the page width inside the left and right margins.
    double bandWidth() const { return contentRectPx().width(); }

    QPageLayout::Orientation qtOrientation() const;
};

} // namespace talvo::report
