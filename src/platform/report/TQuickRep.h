#pragma once

#include "PageSetup.h"
#include "ReportPage.h"
#include "TQRBand.h"

#include <QDateTime>
#include <QFont>
#include <QObject>

namespace talvo::report {

class ReportDataSet;

// A banded report: bands of elements printed over the rows of a data set, page by page. It can be shown
// in a modal preview, written to a PDF file, or printed on the report printer (ReportPrinter).
class TQuickRep : public QObject {
    Q_OBJECT
public:
    explicit TQuickRep(QObject* parent = nullptr, const QString& name = {});
    ~TQuickRep() override;

    PageSetup& page() { return m_page; }
    const PageSetup& page() const { return m_page; }
    Orientation orientation() const { return m_page.orientation; }
    void setOrientation(Orientation orientation) { m_page.orientation = orientation; }
    double bandWidth() const { return m_page.bandWidth(); }

    // Rows walked by the detail band; not owned. Without a data set the detail band prints once.
    ReportDataSet* dataSet() const { return m_dataSet; }
    void setDataSet(ReportDataSet* dataSet) { m_dataSet = dataSet; }
    // Whether a report over an empty data set still prints its pages (headers and footers only).
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool print) { m_printIfEmpty = print; }

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    // Title of the preview window and of the document.
    QString reportTitle() const { return m_title; }
    void setReportTitle(const QString& title) { m_title = title; }

    const QList<TQRBand*>& bands() const { return m_bands; }
    // The first band of a type, or nullptr.
    TQRBand* band(BandType type) const;

    // The moment printed by date and time elements; the current time when not set.
    void setPrintedAt(const QDateTime& when) { m_printedAt = when; }

    // Runs the before-print handlers and lays the pages out. An empty list when a handler cancelled the
    // report or there is nothing to print.
    QList<ReportPage> preparePages();

    // Writes the report to a PDF file; throws talvo::Exception when the file cannot be written.
    void exportToPdf(const QString& fileName);
    // Prints on the report printer (ReportPrinter), without a dialog.
    void print();
    // Shows the modal preview; returns when the user closes it.
    void preview();

signals:
    // Emitted before every preparation (preview, print, PDF); a handler clears *printReport to cancel.
    void beforePrint(talvo::report::TQuickRep* report, bool* printReport);

private:
    friend class TQRBand;
    void attach(TQRBand* band);

    PageSetup m_page;
    ReportDataSet* m_dataSet = nullptr;
    bool m_printIfEmpty = false;
    QFont m_font;
    QString m_title;
    QDateTime m_printedAt;
    QList<TQRBand*> m_bands;
};

} // namespace talvo::report
