/*
 * Fills a combo box from a list dataset and ties the choice to a field or, without one, to
 * m_keyValue. m_keys runs parallel to the items, so an item's index finds its key and the reverse.
 * Changes in the list dataset rebuild both, and changes in the bound field only move the
 * selection.
 */
#include "vcl/TDBLookupComboBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

using namespace talvo::db;

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), m_link(new FieldDataLink(this)), m_listLink(new FieldDataLink(this)) {
    setEditable(false);
    m_link->onDataChange = [this] { showField(); };
    m_listLink->onDataChange = [this] {
        if (!m_loading) reloadList();
    };
    connect(this, &QComboBox::activated, this, [this](int index) {
        dispatchEvent(this, [&] {
            const Variant key = m_keys.value(index);
            if (Field()) {
                // When the dataset refuses to edit, the box returns to the field's value and
                // neither Click nor Change is emitted.
                if (!m_link->Edit()) {
                    showField();
                    return;
                }
                Field()->setValue(key);
            }
            m_keyValue = key;
            emit Click();
            emit Change();
        });
    });
}

void TDBLookupComboBox::setKeyField(const QString& name) {
    m_keyField = name;
    reloadList();
}

void TDBLookupComboBox::setListField(const QString& name) {
    m_listField = name;
    reloadList();
}

void TDBLookupComboBox::reloadList() {
    TDataSet* ds = m_listLink->DataSet();
    // Walking the dataset can raise data changes on the same link; the flag keeps them from
    // starting a nested reload.
    m_loading = true;
    const QSignalBlocker block(this);
    clear();
    m_keys.clear();
    if (ds && ds->Active() && !m_keyField.isEmpty()) {
        TField* key = ds->FindField(m_keyField);
        // Only the first name of a list is shown: "Name;City" gives "Name".
        TField* list =
            ds->FindField(m_listField.isEmpty() ? m_keyField : m_listField.section(QLatin1Char(';'), 0, 0));
        if (key && list) {
            const TBookmark here = ds->GetBookmark();
            ds->DisableControls();
            try {
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    m_keys << key->Value();
                    addItem(list->DisplayText());
                }
                if (here.isValid()) ds->GotoBookmark(here);
            } catch (...) {
                ds->EnableControls();
                m_loading = false;
                throw;
            }
            // Runs while m_loading is still set, so a notification raised here does not reload
            // again.
            ds->EnableControls();
        }
    }
    m_loading = false;
    showField();
}

// Compares keys as text, so the number 7 matches "7", and the first of equal keys wins. A null key
// selects nothing.
int TDBLookupComboBox::indexOfKey(const Variant& key) const {
    if (key.isNull()) return -1;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].asString() == key.asString()) return i;
    return -1;
}

Variant TDBLookupComboBox::KeyValue() const {
    if (TField* f = Field()) return f->Value();
    return m_keyValue;
}

void TDBLookupComboBox::setKeyValue(const Variant& key) {
    // With a field the key goes there alone, and a refused edit drops it.
    if (TField* f = Field()) {
        if (m_link->Edit()) f->setValue(key);
        return;
    }
    m_keyValue = key;
    showField();
}

void TDBLookupComboBox::showField() {
    const QSignalBlocker block(this);
    setCurrentIndex(indexOfKey(KeyValue()));
}

void TDBLookupComboBox::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    // Opening or closing a popup moves the focus too, but does not count as entering or leaving.
    if (event->reason() != Qt::PopupFocusReason) dispatchEvent(this, [this] { emit Enter(); });
}

void TDBLookupComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
