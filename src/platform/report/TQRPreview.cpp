/*
 * Shows prepared report pages in a dialog, one at a time, and sends them to a printer or a file.
 * The pages are laid out before the dialog is built and kept as its own list, so paging, printing
 * and saving work from the same result without running the report again. The navigation slots go
 * through showPage, which sets the current index and calls updateState to refresh label, buttons
 * and view. The view holds no page state: on each paint it asks the dialog for page and zoom. Open
 * dialogs are listed in creation order for active().
 */
#include "TQRPreview.h"

#include "ReportPainter.h"
#include "ReportPrinter.h"
#include "TQuickRep.h"
#include "core/Exception.h"
#include "core/SaveTarget.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace talvo::report {
namespace {

// Filled by the constructor and emptied by the destructor, so the last entry is the newest preview
// still alive.
QList<TQRPreview*>& openPreviews() {
    static QList<TQRPreview*> list;
    return list;
}

const QString kPdfFilter = QStringLiteral("Arquivo PDF (*.pdf)");
const QString kTextFilter = QStringLiteral("Arquivo texto (*.txt)");

// Draws the current page centred and scaled to fit, on a grey desk.
class PageView : public QWidget {
public:
    explicit PageView(TQRPreview* preview) : QWidget(preview), m_preview(preview) {
        setObjectName(QStringLiteral("PageView"));
        setMinimumSize(200, 200);
    }

    // Needs at least one page, since it indexes the list by currentPage() - 1. An 800x1000 page at
    // zoom 0.5 in a 600x700 view gives a 400x500 rectangle at (100, 100).
    QRectF pageRect() const {
        const ReportPage& page = m_preview->pages().at(m_preview->currentPage() - 1);
        const double zoom = m_preview->zoom();
        const QSizeF size = page.sizePx * zoom;
        return {(width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        // Without pages currentPage() is 0, and pageRect() would index -1.
        if (m_preview->currentPage() < 1) return;
        const QRectF area = pageRect();
        // A shadow: the white page drawn next covers all but a strip of 3 pixels at the right and
        // bottom.
        painter.fillRect(area.translated(3, 3), Qt::black);
        painter.fillRect(area, Qt::white);
        // Moving before scaling keeps the offset in screen pixels; from here on, drawing is in
        // page pixels.
        painter.translate(area.topLeft());
        painter.scale(m_preview->zoom(), m_preview->zoom());
        // Set after the transform, so the clip is in page pixels too; it keeps items that overrun
        // the page off the desk.
        painter.setClipRect(QRectF(QPointF(), m_preview->pages().at(m_preview->currentPage() - 1).sizePx));
        ReportPainter::paint(painter, m_preview->pages().at(m_preview->currentPage() - 1));
    }

private:
    TQRPreview* m_preview;
};

QPushButton* addButton(QHBoxLayout* bar, QWidget* parent, const QString& name, const QString& caption,
                       const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Keeps Enter from clicking a button as the dialog's default; without focus the buttons don't
    // take the keyboard either.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

} // namespace

// The report is laid out before the dialog itself is built. If a handler refuses printing, the
// page list is empty and the preview opens with paging, printing and saving disabled.
TQRPreview::TQRPreview(TQuickRep* report, QWidget* parent)
    : TQRPreview(report->preparePages(), report->page(), report->reportTitle(), parent) {}

TQRPreview::TQRPreview(QList<ReportPage> pages, const PageSetup& setup, const QString& title, QWidget* parent)
    : QDialog(parent), m_pages(std::move(pages)), m_setup(setup), m_title(title) {
    setObjectName(QStringLiteral("QRPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização de impressão") : title);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Must come before updateState(), which uses the label, buttons and view created here.
    build();
    m_current = m_pages.isEmpty() ? -1 : 0;
    updateState();
    openPreviews().append(this);
}

TQRPreview::~TQRPreview() {
    openPreviews().removeOne(this);
}

TQRPreview* TQRPreview::active() {
    return openPreviews().isEmpty() ? nullptr : openPreviews().last();
}

void TQRPreview::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    m_first = addButton(bar, this, QStringLiteral("B_Primeira"), QStringLiteral("|<"),
                        QStringLiteral("Primeira página"));
    m_prior = addButton(bar, this, QStringLiteral("B_Anterior"), QStringLiteral("<"),
                        QStringLiteral("Página anterior"));
    m_next = addButton(bar, this, QStringLiteral("B_Proxima"), QStringLiteral(">"),
                       QStringLiteral("Próxima página"));
    m_last = addButton(bar, this, QStringLiteral("B_Ultima"), QStringLiteral(">|"),
                       QStringLiteral("Última página"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("L_Pagina"));
    bar->addWidget(m_pageLabel);
    bar->addStretch();
    m_print = addButton(bar, this, QStringLiteral("B_Imprime"), QStringLiteral("&Imprimir"),
                        QStringLiteral("Imprimir o relatório"));
    m_save = addButton(bar, this, QStringLiteral("B_Salva"), QStringLiteral("&Salvar"),
                       QStringLiteral("Salvar o relatório em arquivo"));
    QPushButton* close = addButton(bar, this, QStringLiteral("B_Fecha"), QStringLiteral("&Fechar"),
                                   QStringLiteral("Fechar a visualização"));
    layout->addLayout(bar);
    m_view = new PageView(this);
    layout->addWidget(m_view, 1);

    connect(m_first, &QPushButton::clicked, this, &TQRPreview::firstPage);
    connect(m_prior, &QPushButton::clicked, this, &TQRPreview::priorPage);
    connect(m_next, &QPushButton::clicked, this, &TQRPreview::nextPage);
    connect(m_last, &QPushButton::clicked, this, &TQRPreview::lastPage);
    connect(m_print, &QPushButton::clicked, this, &TQRPreview::printReport);
    connect(m_save, &QPushButton::clicked, this, &TQRPreview::saveReport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

int TQRPreview::exec() {
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

// The first page sets the scale for the whole report. The margin leaves 8 pixels on each side: an
// 800x1000 page in an 816x516 view gives 1 and 0.5, so 0.5 is used. The lower bound keeps the
// scale positive when the view is smaller than the margin.
double TQRPreview::zoom() const {
    if (m_pages.isEmpty()) return 1;
    const QSizeF page = m_pages.first().sizePx;
    const double margin = 16;
    const double zx = (m_view->width() - margin) / page.width();
    const double zy = (m_view->height() - margin) / page.height();
    return qMax(0.05, qMin(zx, zy));
}

void TQRPreview::showPage(int number) {
    if (m_pages.isEmpty()) return;
    // Out-of-range numbers are clamped, so the next and prior slots need no checks: with 5 pages,
    // 9 shows page 5 and 0 shows page 1.
    m_current = qBound(1, number, pageCount()) - 1;
    updateState();
}

// Has to run after each change of m_current; with no pages the label reads 0 of 0.
void TQRPreview::updateState() {
    const bool any = !m_pages.isEmpty();
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount()));
    m_first->setEnabled(any && m_current > 0);
    m_prior->setEnabled(any && m_current > 0);
    m_next->setEnabled(any && m_current < pageCount() - 1);
    m_last->setEnabled(any && m_current < pageCount() - 1);
    m_print->setEnabled(any);
    m_save->setEnabled(any);
    m_view->update();
}

void TQRPreview::printReport() {
    try {
        // With a PDF output file set there is nothing to choose, so the whole report goes out
        // without a dialog.
        if (!ReportPrinter::pdfOutputFile().isEmpty()) {
            ReportPrinter::print(m_pages, m_setup, m_title);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        // Done before the dialog opens, so that it starts from the report's page setup and full
        // page range.
        ReportPrinter::configure(printer, m_setup, m_title);
        printer.setFromTo(1, pageCount());
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        QList<ReportPage> chosen = m_pages;
        // The printer's range is 1-based and inclusive, the list 0-based: pages 2 to 4 become
        // mid(1, 3). Other choices keep the full list.
        if (printer.printRange() == QPrinter::PageRange)
            chosen = m_pages.mid(printer.fromPage() - 1, printer.toPage() - printer.fromPage() + 1);
        else if (printer.printRange() == QPrinter::CurrentPage)
            chosen = {m_pages.at(m_current)};
        ReportPainter::paintAll(printer, chosen);
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}

void TQRPreview::saveReport() {
    // The file dialog writes the type the user picked back into this variable, which is compared
    // below.
    QString filter = kPdfFilter;
    const QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"), QString(),
                                     kPdfFilter + QStringLiteral(";;") + kTextFilter, &filter);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty()) return;
    // Without an extension the chosen type decides.
    const SaveTarget target(name, filter == kTextFilter ? QStringLiteral("txt") : QStringLiteral("pdf"));
    // Only an explicit Yes goes on; No is the preselected button.
    if (target.replacesUnasked() &&
        QMessageBox::question(this, windowTitle(), target.question(), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    // Passes on the target's path, not the typed name, because saveAs() picks the format from the
    // ending.
    saveToFile(target.path());
}

void TQRPreview::saveAs(const QString& fileName) const {
    if (fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        ReportPainter::writeText(fileName, m_pages);
    else
        ReportPainter::writePdf(fileName, m_pages, m_setup, m_title);
}

// Turns the exception from saveAs() into a message box and a result, so none of that type leaves
// the slot.
bool TQRPreview::saveToFile(const QString& fileName) {
    try {
        saveAs(fileName);
        return true;
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
        return false;
    }
}

// Paging keys stop here; other keys go to QDialog, which keeps Escape closing the preview.
void TQRPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        priorPage();
        return;
    case Qt::Key_Home:
        firstPage();
        return;
    case Qt::Key_End:
        lastPage();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace talvo::report
