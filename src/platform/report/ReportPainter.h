#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

class QPagedPaintDevice;
class QPainter;

namespace talvo::report {

// Draws prepared pages: on any painter (preview), into a PDF file, or on a paged device (printer).
class ReportPainter {
public:
    // Draws one page with the painter's coordinates in page pixels (96 per inch).
    static void paint(QPainter& painter, const ReportPage& page);
    // Draws every page on a paged device whose page layout is already set, scaling pixels to its
    // resolution. Throws talvo::Exception when the device cannot be painted on.
    static void paintAll(QPagedPaintDevice& device, const QList<ReportPage>& pages);
    // Writes the pages to a PDF file with the page setup's paper and orientation. Files are written whole
    // or not at all; a failure throws talvo::Exception and leaves a former file as it was.
    static void writePdf(const QString& fileName, const QList<ReportPage>& pages, const PageSetup& setup,
                         const QString& title);
    // Writes the texts of the pages to a plain text file, one line per printed line, pages separated by a
    // form feed.
    static void writeText(const QString& fileName, const QList<ReportPage>& pages);
};

} // namespace talvo::report
