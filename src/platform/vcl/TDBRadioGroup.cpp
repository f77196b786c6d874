/*
 * Keeps the checked radio item and a field's text in step in both directions. m_showing marks a
 * selection made from the field, so that it is not written back as a user's choice.
 */
#include "vcl/TDBRadioGroup.h"

namespace talvo::vcl {

TDBRadioGroup::TDBRadioGroup(QWidget* parent) : TCustomRadioGroup(parent), m_link(new FieldDataLink(this)) {
    m_link->onDataChange = [this] { showField(); };
}

void TDBRadioGroup::setValues(const QStringList& values) {
    m_values = values;
    showField();
}

// With Values holding only "A" and items "Yes" and "No", index 0 gives "A" and index 1 gives "No".
QString TDBRadioGroup::valueOf(int index) const {
    if (index < 0) return {};
    return index < m_values.size() ? m_values[index] : Items().value(index);
}

QString TDBRadioGroup::Value() const {
    return valueOf(ItemIndex());
}

void TDBRadioGroup::showField() {
    talvo::db::TField* f = Field();
    int index = -1;
    if (f) {
        const QString value = f->AsString();
        for (int i = 0; i < Items().size() && index < 0; ++i)
            if (valueOf(i) == value) index = i;
    }
    m_showing = true;
    setItemIndex(index);
    m_showing = false;
}

void TDBRadioGroup::itemIndexChanged() {
    if (m_showing || ItemIndex() < 0) return;
    // A refused edit puts the check mark back on the field's value.
    if (!m_link->Edit()) {
        showField();
        return;
    }
    Field()->setAsString(Value());
}

} // namespace talvo::vcl
