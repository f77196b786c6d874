#include "vcl/TDBEdit.h"

#include "core/Exception.h"

#include <QLineEdit>

namespace talvo::vcl {

TDBEdit::TDBEdit(QWidget* parent) : TCustomEdit(Kind::SingleLine, parent), m_link(new FieldDataLink(this)) {
    m_link->onDataChange = [this] {
        // While the user types, the record's own notifications must not undo the typing.
        if (!(m_modified && m_link->Editing())) showField();
    };
    m_link->onStateChange = [this] {
        if (!m_link->Editing()) m_modified = false;
    };
    // A post takes what is still typed here (a button that takes no focus saves without an exit). A
    // text refused as the user left the edit stops the post without telling the user a second time.
    m_link->onUpdateData = [this] {
        if (m_refused && m_modified) talvo::Abort();
        UpdateRecord();
    };
}

void TDBEdit::bindDataSource(QObject* dataSource) {
    setDataSource(qobject_cast<talvo::db::TDataSource*>(dataSource));
}

QString TDBEdit::fieldText(bool focused) const {
    talvo::db::TField* f = Field();
    if (!f) return {};
    return focused ? f->AsString() : f->DisplayText();
}

void TDBEdit::writeField(const QString& text) {
    talvo::db::TField* f = Field();
    if (text.isEmpty())
        f->Clear();
    else
        f->setAsString(text);
}

void TDBEdit::showField() {
    m_refused = false;
    // Without a length of its own the edit takes no more characters than the text column holds.
    if (MaxLength() == 0) {
        talvo::db::TField* f = Field();
        const bool sized = f && f->DataType() == talvo::db::ftString && f->Size() > 0;
        lineEdit()->setMaxLength(sized ? f->Size() : 32767);
    }
    m_showing = true;
    setText(fieldText(Focused()));
    m_showing = false;
    m_modified = false;
}

void TDBEdit::textChanged() {
    if (!m_showing) m_refused = false;
    if (!m_showing && !m_modified) {
        // Marked first: entering edit state notifies the controls, which must not undo the typing.
        m_modified = true;
        if (!m_link->Edit() && m_link->Field()) {
            // The record cannot change: the typing is undone.
            showField();
            return;
        }
    }
    TCustomEdit::textChanged();
}

void TDBEdit::UpdateRecord() {
    if (!m_modified || !Field()) return;
    if (!m_link->Edit()) return;
    writeField(Text());
    m_modified = false;
}

void TDBEdit::doEnter() {
    if (!m_modified) showField();
    TCustomEdit::doEnter();
}

void TDBEdit::doExit() {
    try {
        UpdateRecord();
    } catch (...) {
        // Keep the user in the edit with the typed text to correct it.
        m_refused = true;
        setFocus(Qt::OtherFocusReason);
        throw;
    }
    if (!m_modified) showField();
    TCustomEdit::doExit();
}

} // namespace talvo::vcl
