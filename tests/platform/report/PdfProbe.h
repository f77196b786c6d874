#pragma once
// Reads a PDF back with poppler's command-line tools.

#include <QSizeF>
#include <QString>

struct PdfInfo {
    int pages = 0;
    QSizeF pageSizePts;
};

// Text of the whole file, laid out as on the page (pdftotext -layout).
QString pdfText(const QString& file);
PdfInfo pdfInfo(const QString& file);
