#pragma once

#include <QFrame>
#include <QPointer>

namespace talvo::vcl {

class TcxGridDBTableView;

// The grid pack's grid: a container showing one view (a table view or a banded table view) filling it.
// A view placed inside it in a .ui becomes its view.
class TcxGrid : public QFrame {
    Q_OBJECT
public:
    explicit TcxGrid(QWidget* parent = nullptr);

    TcxGridDBTableView* ActiveView() const;
    void setActiveView(TcxGridDBTableView* view);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<TcxGridDBTableView> m_view;
};

} // namespace talvo::vcl
