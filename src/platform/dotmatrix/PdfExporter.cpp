/*
 * Draws the grid's pages through the shared page renderer into a PDF written to an atomic file.
 * The target is committed as the last step, so an exception on the way leaves before the commit.
 */
#include "dotmatrix/PdfExporter.h"

#include "core/AtomicFile.h"
#include "core/Exception.h"
#include "dotmatrix/PageRenderer.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace talvo::dotmatrix {

void PdfExporter::write(const PageGrid& grid, const QString& path, const QString& title) {
    AtomicFile file(path);
    {
        // The inner block destroys the painter and the writer before the commit, so the writer is
        // done with the device by then.
        QPdfWriter writer(&file.device());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("talvo"));
        writer.setResolution(720);
        writer.setPageSize(QPageSize(PageRenderer::formSizeInches(grid.setup()), QPageSize::Inch, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Exception(QStringLiteral("Não foi possível gerar o PDF \"%1\".").arg(path));
        for (int i = 0; i < grid.pageCount(); ++i) {
            // The writer already starts on a first page.
            if (i > 0) writer.newPage();
            PageRenderer::paint(painter, grid.setup(), grid.page(i), writer.resolution(),
                                writer.resolution());
        }
        painter.end();
    }
    file.commit();
}

} // namespace talvo::dotmatrix
