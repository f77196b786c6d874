#include "vcl/TComboBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

#include <QLineEdit>

namespace talvo::vcl {

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // As in the classic toolkit, Change answers the user only: setting ItemIndex or Text from code is
    // quiet, so handlers that set the combo while reacting to a change do not run again.
    connect(this, &QComboBox::activated, this, [this] {
        dispatchEvent(this, [this] {
            emit Click();
            emit Change();
        });
    });
}

void TComboBox::setEditable(bool editable) {
    QComboBox::setEditable(editable);
    QLineEdit* edit = lineEdit();
    if (!edit || edit->property("talvoChange").toBool()) return;
    edit->setProperty("talvoChange", true);
    connect(edit, &QLineEdit::textEdited, this, [this] { dispatchEvent(this, [this] { emit Change(); }); });
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TComboBox::setItems(const QStringList& items) {
    const QString text = currentText();
    clear();
    addItems(items);
    if (isEditable()) setEditText(text);
}

void TComboBox::setText(const QString& text) {
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
    else if (isEditable())
        setEditText(text);
}

void TComboBox::setStyle(TComboBoxStyle style) {
    setEditable(style == TComboBoxStyle::csDropDown);
}

void TComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) dispatchEvent(this, [this] { emit Enter(); });
}

void TComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
