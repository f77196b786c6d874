#pragma once

#include <QListWidget>

namespace talvo::vcl {

// A list of texts, kept sorted when Sorted is on; ItemIndex is the current row (-1 for none).
class TListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
public:
    explicit TListBox(QWidget* parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList& items);
    // Adds a text (at its sorted place when Sorted) and returns its index.
    int Add(const QString& text);
    void Delete(int index);
    void Clear() { clear(); }
    int Count() const { return count(); }
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index) { setCurrentRow(index); }
    bool Sorted() const { return isSortingEnabled(); }
    void setSorted(bool sorted);
    void setMultiSelect(bool on);
    bool Selected(int index) const;

Q_SIGNALS:
    void Click();
    void DblClick();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace talvo::vcl
