#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace talvo::dotmatrix {

class TRDprint;
class PreviewPageView;

// Modal preview of a closed job: the pages as they print, page navigation, zoom, printing through the
// job's printer settings and saving as .prn, .pdf or .txt.
class TRDprintPreview : public QDialog {
    Q_OBJECT
public:
    explicit TRDprintPreview(const TRDprint& job, QWidget* parent = nullptr);

    int pageCount() const;
    int currentPage() const { return m_page; } // from 1
    void setPage(int page);
    int zoom() const { return m_zoom; } // percent
    void setZoom(int percent);

    // Saves the job by the file's extension; throws talvo::Exception on failure.
    void saveAs(const QString& path);

public slots:
    void B_PrimeiraClick();
    void B_AnteriorClick();
    void B_ProximaClick();
    void B_UltimaClick();
    void B_ImprimirClick();
    void B_SalvarClick();

private:
    void updateControls();

    const TRDprint& m_job;
    int m_page = 1;
    int m_zoom = 100;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QPushButton* m_print;
    QComboBox* m_zoomBox;
    QLabel* m_pageLabel;
    QScrollArea* m_scroll;
    PreviewPageView* m_view;
};

} // namespace talvo::dotmatrix
