/*
 * Refreshes the label on each data change, showing markup in values literally as plain text.
 */
#include "vcl/TDBText.h"

namespace talvo::vcl {

TDBText::TDBText(QWidget* parent) : QLabel(parent), m_link(new FieldDataLink(this)) {
    setTextFormat(Qt::PlainText);
    m_link->onDataChange = [this] {
        talvo::db::TField* f = m_link->Field();
        setText(f ? f->DisplayText() : QString());
    };
}

} // namespace talvo::vcl
