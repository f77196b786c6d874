#pragma once

#include <QComboBox>

namespace talvo::vcl {

enum class TComboBoxStyle { csDropDown, csDropDownList };

// A combo box: Items, ItemIndex, Text; csDropDownList allows only the listed items. Click fires when the
// user picks an item, Change when the user picks an item or types; neither fires when code sets the
// choice or the text.
class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE setText)
public:
    explicit TComboBox(QWidget* parent = nullptr);

    QStringList Items() const;
    void setItems(const QStringList& items);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void setText(const QString& text);
    void setStyle(TComboBoxStyle style);
    void setEditable(bool editable);

Q_SIGNALS:
    void Change();
    void Click();
    void Enter();
    void Exit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace talvo::vcl
