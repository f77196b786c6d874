/*
 * Links a fixed list of caption and value pairs to a dataset field. Data changes reach showField,
 * which selects the item matching the field; a user's choice or setItemIndex goes through write,
 * which puts the dataset into edit state, stores the value and shows the field again. Without a
 * field the combo box simply keeps its own selection.
 */
#include "vcl/TcxDBImageComboBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

TcxDBImageComboBox::TcxDBImageComboBox(QWidget* parent) : QComboBox(parent), m_link(new FieldDataLink(this)) {
    setEditable(false);
    m_link->onDataChange = [this] { showField(); };
    // activated comes only from the user's choice, so selections made by code do not raise Change.
    connect(this, &QComboBox::activated, this, [this](int index) {
        dispatchEvent(this, [&] {
            if (write(index)) emit Change();
        });
    });
}

void TcxDBImageComboBox::setItems(const QList<Item>& items) {
    m_items = items;
    rebuild();
}

QStringList TcxDBImageComboBox::Captions() const {
    QStringList captions;
    for (const Item& item : m_items)
        captions << item.Description;
    return captions;
}

void TcxDBImageComboBox::setCaptions(const QStringList& captions) {
    // The captions decide how many items there are; values of items that remain are kept.
    m_items.resize(captions.size());
    for (int i = 0; i < captions.size(); ++i)
        m_items[i].Description = captions[i];
    rebuild();
}

QStringList TcxDBImageComboBox::Values() const {
    QStringList values;
    for (const Item& item : m_items)
        values << item.Value;
    return values;
}

void TcxDBImageComboBox::setValues(const QStringList& values) {
    // Set the captions first: values beyond the last item are dropped, and items without a value
    // get an empty one.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].Value = values.value(i);
    showField();
}

QString TcxDBImageComboBox::Value() const {
    const int index = currentIndex();
    return index >= 0 && index < m_items.size() ? m_items[index].Value : QString();
}

void TcxDBImageComboBox::setItemIndex(int index) {
    // An index outside the list only clears the shown choice; the field keeps its value.
    if (index < 0 || index >= m_items.size()) {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
        return;
    }
    write(index);
}

bool TcxDBImageComboBox::write(int index) {
    talvo::db::TField* f = Field();
    if (!f) {
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        return true;
    }
    if (!m_link->Edit()) {
        // Edit was refused, so the user's pick is replaced by the item of the unchanged field.
        showField();
        return false;
    }
    f->setAsString(m_items.value(index).Value);
    showField();
    return true;
}

void TcxDBImageComboBox::rebuild() {
    // clear and addItem move the current index, which must not be signalled as a choice.
    const QSignalBlocker block(this);
    clear();
    for (const Item& item : m_items)
        addItem(item.Description);
    showField();
}

void TcxDBImageComboBox::showField() {
    talvo::db::TField* f = Field();
    if (!f) return;
    int index = -1;
    const QString value = f->AsString();
    // The first item with an equal value wins; with no match the index stays -1 and nothing is
    // shown.
    for (int i = 0; i < m_items.size() && index < 0; ++i)
        if (m_items[i].Value == value) index = i;
    const QSignalBlocker block(this);
    setCurrentIndex(index);
}

void TcxDBImageComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    if (event->reason() != Qt::PopupFocusReason) dispatchEvent(this, [this] { emit Enter(); });
}

void TcxDBImageComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
