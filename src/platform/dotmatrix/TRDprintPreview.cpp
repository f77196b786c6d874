/*
 * Shows a finished job page by page and offers to print or save it. Navigation and zoom go through
 * setPage() and setZoom(), which clamp their value and then let updateControls() bring the label,
 * the buttons and the sheet into line. The sheet widget keeps no page image: it asks the job for
 * the page's items at each paint. Printing and saving are handed back to the job, and the button
 * handlers turn its exceptions into message boxes.
 */
#include "dotmatrix/TRDprintPreview.h"

#include "core/Exception.h"
#include "core/SaveTarget.h"
#include "dotmatrix/PageRenderer.h"
#include "dotmatrix/TRDprint.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace talvo::dotmatrix {

// The sheet of the current page at the preview's zoom.
class PreviewPageView : public QWidget {
public:
    explicit PreviewPageView(const TRDprint& job) : m_job(job) {
        setObjectName(QStringLiteral("PaginaPreview"));
    }

    // Takes a page index from 0, unlike the dialog's numbers from 1. This overload hides
    // QWidget::show(), so a call through this type selects a page and does not change visibility.
    void show(int pageIndex, int zoom) {
        m_page = pageIndex;
        m_zoom = zoom;
        const QSizeF inches = PageRenderer::formSizeInches(m_job.pages().setup());
        // The fixed size is what the scroll area scrolls over. An 8 x 11 inch form at 96 dpi and
        // 150 % becomes 1152 x 1584 pixels.
        setFixedSize(int(inches.width() * dpiX()), int(inches.height() * dpiY()));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Uses the same resolution as the size computed in show(), so the form fills the widget at
        // whatever zoom is set.
        PageRenderer::paint(painter, m_job.pages().setup(), m_job.pages().page(m_page), dpiX(), dpiY());
    }

private:
    double dpiX() const { return logicalDpiX() * m_zoom / 100.0; }
    double dpiY() const { return logicalDpiY() * m_zoom / 100.0; }

    // Held by reference: the job must outlive this widget.
    const TRDprint& m_job;
    int m_page = 0;
    int m_zoom = 100;
};

namespace {

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog, push buttons are auto-default, so Enter could trigger one of them, such as
    // printing, without a click.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the widgets, then the layout, then the connections; the first updateControls() comes last
// because it uses the label, the navigation buttons and the sheet. The job is kept by reference
// and must outlive the dialog.
TRDprintPreview::TRDprintPreview(const TRDprint& job, QWidget* parent) : QDialog(parent), m_job(job) {
    setObjectName(QStringLiteral("F_RDprintPreview"));
    setWindowTitle(job.TitulodoRelatorio.isEmpty() ? QStringLiteral("Visualização da impressão")
                                                   : job.TitulodoRelatorio);
    setModal(true);
    resize(1000, 700);

    m_first = button("B_Primeira", QStringLiteral("<< &Primeira"), this);
    m_previous = button("B_Anterior", QStringLiteral("< &Anterior"), this);
    m_next = button("B_Proxima", QStringLiteral("Pró&xima >"), this);
    m_last = button("B_Ultima", QStringLiteral("Ú&ltima >>"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("L_Pagina"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("CB_Zoom"));
    // The percentage is stored as item data, so lookups do not depend on the displayed text.
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(100));
    m_print = button("B_Imprimir", QStringLiteral("&Imprimir"), this);
    m_print->setEnabled(job.OpcoesPreview.BotaoImprimir);
    QPushButton* save = button("B_Salvar", QStringLiteral("&Salvar..."), this);
    QPushButton* close = button("B_Fechar", QStringLiteral("&Fechar"), this);

    auto* bar = new QHBoxLayout;
    // The casts give the list one element type; the mixed pointer types would not deduce
    // otherwise.
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(save);
    bar->addWidget(close);

    m_view = new PreviewPageView(job);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SB_Pagina"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter);
    // The scroll area takes ownership of the sheet, which was created without a parent.
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &TRDprintPreview::B_PrimeiraClick);
    connect(m_previous, &QPushButton::clicked, this, &TRDprintPreview::B_AnteriorClick);
    connect(m_next, &QPushButton::clicked, this, &TRDprintPreview::B_ProximaClick);
    connect(m_last, &QPushButton::clicked, this, &TRDprintPreview::B_UltimaClick);
    connect(m_print, &QPushButton::clicked, this, &TRDprintPreview::B_ImprimirClick);
    connect(save, &QPushButton::clicked, this, &TRDprintPreview::B_SalvarClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // activated is emitted for a user's choice and not for setCurrentIndex(), so setZoom() can
    // update the box without being called again.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    updateControls();
}

int TRDprintPreview::pageCount() const {
    return m_job.pageCount();
}

void TRDprintPreview::setPage(int page) {
    // Out-of-range pages go to the nearest end, so the button handlers need no checks of their
    // own: page 0 becomes 1, and page 6 of 5 becomes 5. The inner max keeps the upper bound at 1
    // or more, as clamp requires.
    m_page = std::clamp(page, 1, std::max(1, pageCount()));
    updateControls();
}

void TRDprintPreview::setZoom(int percent) {
    // Values outside the list are allowed here: 110 is applied while the box keeps its former
    // entry, and 5 is raised to 10.
    m_zoom = std::clamp(percent, 10, 800);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0) m_zoomBox->setCurrentIndex(index);
    updateControls();
}

// Brings the controls in line with m_page and m_zoom; code that changes either has to call it. On
// a one-page job the four navigation buttons are disabled.
void TRDprintPreview::updateControls() {
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount()));
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    // Converts the page number from 1 to the index from 0 that the grid uses.
    m_view->show(m_page - 1, m_zoom);
}

void TRDprintPreview::B_PrimeiraClick() {
    setPage(1);
}

void TRDprintPreview::B_AnteriorClick() {
    setPage(m_page - 1);
}

void TRDprintPreview::B_ProximaClick() {
    setPage(m_page + 1);
}

void TRDprintPreview::B_UltimaClick() {
    setPage(pageCount());
}

// Lets exceptions through to the caller; B_SalvarClick() is where they become a message.
void TRDprintPreview::saveAs(const QString& path) {
    m_job.saveAs(path);
}

void TRDprintPreview::B_ImprimirClick() {
    // Caught here because an exception must not travel out of a slot through Qt's event loop. The
    // preview stays open, so the user can try again.
    try {
        m_job.sendToPrinter();
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}

void TRDprintPreview::B_SalvarClick() {
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Salvar impressão"), QString(),
        QStringLiteral("Arquivo de impressora (*.prn);;PDF (*.pdf);;Texto (*.txt)"), &filter);
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty()) return;
    // Without an extension the chosen filter gives it.
    const SaveTarget target(path, filter.startsWith(QLatin1String("PDF"))     ? QStringLiteral("pdf")
                                  : filter.startsWith(QLatin1String("Texto")) ? QStringLiteral("txt")
                                                                              : QStringLiteral("prn"));
    // Asks before a replacement the file dialog has not asked about; "No" is the default button,
    // and an answer other than "Yes" leaves without saving.
    if (target.replacesUnasked() &&
        QMessageBox::question(this, windowTitle(), target.question(), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        saveAs(target.path());
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}

} // namespace talvo::dotmatrix
