#pragma once

#include "dotmatrix/PageGrid.h"

#include <QString>
#include <QStringList>

namespace talvo::dotmatrix {

// The character grid of a job as plain text: one text line per form line, every page as long as the
// form (longer when a print lies below it), pages one after the other. A character lands in the grid
// column nearest to its physical place, so texts in other pitches keep their alignment on the form.
class TextExporter {
public:
    static QStringList pageLines(const PageSetup& setup, const QList<PrintItem>& items);
    static QString text(const PageGrid& grid);
};

} // namespace talvo::dotmatrix
