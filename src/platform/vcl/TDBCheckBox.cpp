/*
 * Shows a field as a check box and writes the user's clicks back to it. The box state is derived
 * from the field's text in showField, which runs when the link reports a change, when the accepted
 * values change and after a click.
 */
#include "vcl/TDBCheckBox.h"

#include "vcl/EventGuard.h"

#include <QFocusEvent>

namespace talvo::vcl {

DBCheckBoxBase::DBCheckBoxBase(QWidget* parent) : QCheckBox(parent), m_link(new FieldDataLink(this)) {
    setTristate(false);
    m_link->onDataChange = [this] { showField(); };
}

void DBCheckBoxBase::setValueChecked(const QString& value) {
    m_checked = value;
    showField();
}

void DBCheckBoxBase::setValueUnchecked(const QString& value) {
    m_unchecked = value;
    showField();
}

// With values "Y;T", the text "t" matches the second entry.
bool DBCheckBoxBase::matches(const QString& values, const QString& value) {
    for (const QString& v : values.split(QLatin1Char(';')))
        if (v.compare(value, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void DBCheckBoxBase::showField() {
    talvo::db::TField* f = Field();
    // Showing the field must not raise the check box's own change signals.
    const QSignalBlocker block(this);
    if (!f) {
        setCheckState(Qt::Unchecked);
        return;
    }
    const QString value = f->AsString();
    if (matches(m_checked, value))
        setCheckState(Qt::Checked);
    else if (matches(m_unchecked, value))
        setCheckState(Qt::Unchecked);
    else
        setCheckState(Qt::PartiallyChecked);
}

void DBCheckBoxBase::nextCheckState() {
    // A click by the user: write the new value; the field's change then shows it.
    dispatchEvent(this, [this] {
        if (m_readOnly || !m_link->Edit()) return;
        // A greyed box counts as not checked, so a click on it writes the checked value.
        const bool check = checkState() != Qt::Checked;
        // For "Y;T" this writes "Y".
        Field()->setAsString((check ? m_checked : m_unchecked).section(QLatin1Char(';'), 0, 0));
        showField();
        // Handlers run after the write, so they read the new value.
        emit Click();
    });
}

void DBCheckBoxBase::focusInEvent(QFocusEvent* event) {
    QCheckBox::focusInEvent(event);
    dispatchEvent(this, [this] { emit Enter(); });
}

void DBCheckBoxBase::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    dispatchEvent(this, [this] { emit Exit(); });
}

} // namespace talvo::vcl
