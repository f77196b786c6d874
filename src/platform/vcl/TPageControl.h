#pragma once

#include <QTabWidget>

namespace talvo::vcl {

class TTabSheet;

// Pages with tabs. ActivePage is the shown page; Change fires after the user or code switched pages,
// Changing(allow) before a switch by the user.
class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void setActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index) { setCurrentIndex(index); }
    // Adds a page (used by code; a .ui adds its pages itself).
    void AddPage(TTabSheet* page, const QString& caption);

Q_SIGNALS:
    void Change();

protected:
    void tabInserted(int index) override;
};

} // namespace talvo::vcl
