#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace talvo::vcl {

// Shared implementation of the radio groups (TCustomRadioGroup and the grid pack's TcxRadioGroup, which
// are unrelated classes): a captioned box of radio buttons built from Items, laid out in Columns, with the
// checked one as ItemIndex (-1 for none). Click fires when the user or code changes ItemIndex.
class RadioGroupBase : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int Columns READ Columns WRITE setColumns)
public:
    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
    QStringList Items() const { return m_items; }
    void setItems(const QStringList& items);
    int ItemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    int Columns() const { return m_columns; }
    void setColumns(int columns);

Q_SIGNALS:
    void Click();
    void Change();
    void Enter();
    void Exit();

protected:
    explicit RadioGroupBase(QWidget* parent);
    // Called after ItemIndex changed, before the events fire.
    virtual void itemIndexChanged() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void arrange();

    QStringList m_items;
    int m_itemIndex = -1;
    int m_columns = 1;
    QButtonGroup* m_group;
    bool m_updating = false;
};

} // namespace talvo::vcl
