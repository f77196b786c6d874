/*
 * Keeps one radio button per item and holds m_itemIndex in step with the button group, whose ids
 * are the item indexes. A user's choice arrives through idToggled and is guarded by dispatchEvent.
 * A change from code goes through setItemIndex, which mutes idToggled with m_updating and fires
 * the events itself, so handler exceptions reach the caller. New items rebuild the buttons, while
 * a resize or a new column count only moves them.
 */
#include "vcl/RadioGroupBase.h"

#include "vcl/Control.h"
#include "vcl/EventGuard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QRadioButton>
#include <QStyle>

namespace talvo::vcl {

RadioGroupBase::RadioGroupBase(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A new choice toggles two buttons, and only the one switched on counts. The index test
        // keeps rebuild() quiet, since it checks the current item again without setting
        // m_updating.
        if (!on || m_updating || id == m_itemIndex) return;
        m_itemIndex = id;
        dispatchEvent(this, [this] {
            itemIndexChanged();
            emit Click();
            emit Change();
        });
    });
}

void RadioGroupBase::setItems(const QStringList& items) {
    m_items = items;
    // An index past the new end becomes -1 without any event; one still in range is kept, even if
    // its text is now different.
    if (m_itemIndex >= items.size()) m_itemIndex = -1;
    rebuild();
}

void RadioGroupBase::setItemIndex(int index) {
    if (index < -1 || index >= m_items.size()) index = -1;
    if (index == m_itemIndex) return;
    m_itemIndex = index;
    m_updating = true;
    if (index < 0) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while clearing.
        m_group->setExclusive(false);
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
    } else {
        m_group->button(index)->setChecked(true);
    }
    m_updating = false;
    itemIndexChanged();
    emit Click();
    emit Change();
}

void RadioGroupBase::setColumns(int columns) {
    // At least one column, because arrange() divides by this value.
    m_columns = std::max(1, columns);
    arrange();
}

void RadioGroupBase::rebuild() {
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        markInner(b);
        b->installEventFilter(this);
        m_group->addButton(b, i);
        b->setChecked(i == m_itemIndex);
        b->show();
    }
    arrange();
}

void RadioGroupBase::arrange() {
    const QList<QAbstractButton*> buttons = m_group->buttons();
    if (buttons.isEmpty()) return;
    const QRect area = contentsRect().adjusted(8, 2, -4, -2);
    // Rounded up, and filled column by column: 5 buttons in 2 columns give 3 rows, so button 3
    // goes to column 1, row 0.
    const int rows = (buttons.size() + m_columns - 1) / m_columns;
    const int colWidth = area.width() / m_columns;
    const int rowHeight = std::max(area.height() / std::max(rows, 1), 1);
    for (int i = 0; i < buttons.size(); ++i) {
        const int col = i / rows;
        const int row = i % rows;
        // A button is no taller than its size hint and is centred in its row: a hint of 20 in a
        // row of 30 leaves 5 above it.
        const int h = std::min(rowHeight, buttons[i]->sizeHint().height());
        buttons[i]->setGeometry(area.left() + col * colWidth,
                                area.top() + row * rowHeight + (rowHeight - h) / 2, colWidth, h);
    }
}

void RadioGroupBase::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrange();
}

bool RadioGroupBase::eventFilter(QObject* watched, QEvent* event) {
    // Entering and leaving the group, not moving between its buttons.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* fe = static_cast<QFocusEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        const bool inside = focus && isAncestorOf(focus) && focus != watched;
        if (event->type() == QEvent::FocusIn && fe->reason() != Qt::PopupFocusReason && !inside)
            dispatchEvent(this, [this] { emit Enter(); });
        // No Exit when the focus went to another widget inside the group, to a popup, or away with
        // the whole window.
        if (event->type() == QEvent::FocusOut && !(focus && isAncestorOf(focus)) &&
            fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            dispatchEvent(this, [this] { emit Exit(); });
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace talvo::vcl
