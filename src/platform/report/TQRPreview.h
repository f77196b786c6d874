#pragma once

#include "PageSetup.h"
#include "ReportPage.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace talvo::report {

class TQuickRep;

// The modal print preview of a report: opens maximised with the page zoomed to fit, pages through the
// report, prints it and saves it (PDF by default, or plain text). Its objectName is "QRPreview" and its
// operations are slots, so automation finds an open preview among the top-level windows and drives it.
class TQRPreview : public QDialog {
    Q_OBJECT
public:
    // Prepares the report's pages now (running its before-print handlers).
    explicit TQRPreview(TQuickRep* report, QWidget* parent = nullptr);
    TQRPreview(QList<ReportPage> pages, const PageSetup& setup, const QString& title,
               QWidget* parent = nullptr);
    ~TQRPreview() override;

    // Opens maximised and runs until closed.
    int exec() override;

    // The preview open now (the innermost when several are), or nullptr.
    static TQRPreview* active();

    const QList<ReportPage>& pages() const { return m_pages; }
    // Scale from page pixels to screen pixels that fits the whole page into the view.
    double zoom() const;

public slots:
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // 1-based; 0 when the report has no page.
    int currentPage() const { return m_current + 1; }
    void showPage(int number);
    void firstPage() { showPage(1); }
    void priorPage() { showPage(currentPage() - 1); }
    void nextPage() { showPage(currentPage() + 1); }
    void lastPage() { showPage(pageCount()); }
    // Prints on the report printer; asks for the printer first unless a PDF printer file is set.
    void printReport();
    // Asks for a file name (PDF proposed) and saves.
    void saveReport();
    // Saves as plain text when the name ends in ".txt", as PDF otherwise. False (with a message box)
    // when the file cannot be written.
    bool saveToFile(const QString& fileName);

public:
    // The same without a message box: throws talvo::Exception when the file cannot be written.
    void saveAs(const QString& fileName) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void updateState();

    QList<ReportPage> m_pages;
    PageSetup m_setup;
    QString m_title;
    int m_current = -1;
    QWidget* m_view = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_prior = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace talvo::report
