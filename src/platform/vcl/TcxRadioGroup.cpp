/*
 * Maps the checked item to a string and back: item i stands for m_values[i], or for its index as
 * text past the list's end.
 */
#include "vcl/TcxRadioGroup.h"

namespace talvo::vcl {

QString TcxRadioGroup::EditValue() const {
    const int i = ItemIndex();
    if (i < 0) return {};
    return i < m_values.size() ? m_values[i] : QString::number(i);
}

void TcxRadioGroup::setEditValue(const QString& value) {
    for (int i = 0; i < Items().size(); ++i)
        if ((i < m_values.size() ? m_values[i] : QString::number(i)) == value) {
            setItemIndex(i);
            return;
        }
    setItemIndex(-1);
}

} // namespace talvo::vcl
