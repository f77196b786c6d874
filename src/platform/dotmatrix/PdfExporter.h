#pragma once

#include "dotmatrix/PageGrid.h"

#include <QString>

namespace talvo::dotmatrix {

// Writes a job as PDF: one sheet of the form's size per page, every item at its physical place, so
// the file prints onto pre-printed forms on any printer at 100 % scale.
class PdfExporter {
public:
    // Throws talvo::Exception when the file cannot be written.
    static void write(const PageGrid& grid, const QString& path, const QString& title);
};

} // namespace talvo::dotmatrix
