#pragma once

#include <QWidget>

namespace talvo::vcl {

class TPageControl;

// A page of a TPageControl. Its tab shows Caption; TabVisible hides the tab (the page stays in the
// control and keeps its controls).
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool TabVisible READ TabVisible WRITE setTabVisible)
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    TPageControl* PageControl() const;
    int PageIndex() const;
    QString Caption() const;
    void setCaption(const QString& caption);
    bool TabVisible() const { return m_tabVisible; }
    void setTabVisible(bool visible);

Q_SIGNALS:
    void Show();
    void Hide();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class TPageControl;
    bool m_tabVisible = true;
    QString m_caption;
};

} // namespace talvo::vcl
