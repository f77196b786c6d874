/*
 * Puts a single-line or a multi-line Qt editor behind one set of properties and events. Property
 * calls go to whichever inner editor exists, while its focus, key and mouse events arrive in
 * eventFilter and leave as the control's signals. Text and focus changes pass through virtual
 * hooks first, so a data-aware subclass can do its work before the signal goes out.
 */
#include "vcl/TCustomEdit.h"

#include "vcl/Control.h"
#include "vcl/EventGuard.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace talvo::vcl {

// Exactly one of m_line and m_plain is set here and stays set; the other methods pick the editor
// by testing m_line.
TCustomEdit::TCustomEdit(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* inner = nullptr;
    if (kind == Kind::SingleLine) {
        m_line = new QLineEdit(this);
        connect(m_line, &QLineEdit::textChanged, this, [this] { textChanged(); });
        inner = m_line;
    } else {
        m_plain = new QPlainTextEdit(this);
        m_plain->setTabChangesFocus(true);
        connect(m_plain, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
        inner = m_plain;
    }
    markInner(inner);
    layout->addWidget(inner);
    setFocusProxy(inner);
    setFocusPolicy(Qt::StrongFocus);
    inner->installEventFilter(this);
    // Mouse events of a scrolling editor go to its viewport, so the filter on the editor alone
    // would miss clicks.
    if (m_plain) m_plain->viewport()->installEventFilter(this);
}

QString TCustomEdit::Text() const {
    return m_line ? m_line->text() : m_plain->toPlainText();
}

void TCustomEdit::setText(const QString& text) {
    // Setting the same text again stops here and raises no Change.
    if (Text() == text) return;
    if (m_line)
        m_line->setText(text);
    else
        m_plain->setPlainText(text);
}

bool TCustomEdit::ReadOnly() const {
    return m_line ? m_line->isReadOnly() : m_plain->isReadOnly();
}

void TCustomEdit::setReadOnly(bool readOnly) {
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_plain->setReadOnly(readOnly);
}

void TCustomEdit::setMaxLength(int length) {
    m_maxLength = length;
    // Zero or less means no limit of its own, which for QLineEdit is its default of 32767. A
    // multi-line editor has no such setting, so textChanged enforces the limit there.
    if (m_line) m_line->setMaxLength(length > 0 ? length : 32767);
}

QColor TCustomEdit::Color() const {
    return (m_line ? static_cast<QWidget*>(m_line) : m_plain)->palette().color(QPalette::Base);
}

void TCustomEdit::setColor(const QColor& color) {
    QWidget* inner = m_line ? static_cast<QWidget*>(m_line) : m_plain;
    QPalette p = inner->palette();
    p.setColor(QPalette::Base, color);
    inner->setPalette(p);
}

void TCustomEdit::SelectAll() {
    if (m_line)
        m_line->selectAll();
    else
        m_plain->selectAll();
}

bool TCustomEdit::Focused() const {
    // The inner editor is the focus proxy, so hasFocus() on the wrapper answers for it.
    return hasFocus();
}

void TCustomEdit::doEnter() {
    emit Enter();
}
// TDBEdit calls this after its write, so a write that throws raises no Exit.
void TCustomEdit::doExit() {
    emit Exit();
}

void TCustomEdit::textChanged() {
    if (m_plain && m_maxLength > 0 && m_plain->toPlainText().size() > m_maxLength) {
        // This calls textChanged again with the shortened text, and that call raises Change. With
        // a limit of 5, "abcdefg" becomes "abcde", which passes the test.
        m_plain->setPlainText(m_plain->toPlainText().left(m_maxLength));
        return;
    }
    dispatchEvent(this, [this] { emit Change(); });
}

bool TCustomEdit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        dispatchEvent(this, [this] { doEnter(); });
        break;
    case QEvent::FocusOut:
        // Losing the focus to a menu or another application is no exit.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            dispatchEvent(this, [this] { doExit(); });
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Alt with a letter is an accelerator, never text: with its button disabled nothing is typed.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
        bool eaten = false;
        dispatchEvent(this, [&] {
            int k = key->key();
            emit KeyDown(k, key->modifiers());
            if (k == 0) {
                eaten = true;
                return;
            }
            // Keys that carry no text, such as the arrows, raise KeyDown only.
            if (key->text().isEmpty()) return;
            QChar ch = key->text().at(0);
            emit KeyPress(ch);
            eaten = ch.isNull();
        });
        // Returning true keeps the key from the inner editor.
        if (eaten) return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched != m_line || static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            dispatchEvent(this, [this] { emit Click(); });
        break;
    case QEvent::MouseButtonDblClick:
        dispatchEvent(this, [this] { emit DblClick(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace talvo::vcl
