/*
 * Takes a top-level window through creation, showing, closing and destruction, emitting the
 * matching event at each stage. Show and ShowModal share prepareShow, which finishes construction
 * first. Close, the window manager and a modal result share runCloseHandlers, which may refuse,
 * and then finishClose. m_modalLoop is set while ShowModal runs and decides whether closing also
 * has to end a loop.
 */
#include "vcl/TForm.h"

#include "core/Exception.h"
#include "vcl/Control.h"
#include "vcl/DataBinding.h"
#include "vcl/EventGuard.h"
#include "vcl/TFormBinder.h"
#include "vcl/TPopupMenu.h"
#include "vcl/UiObserver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

namespace talvo::vcl {

TForm::TForm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    // Filtering the whole application lets the form see focus and key events before its child
    // widgets do.
    qApp->installEventFilter(this);
    // Qt emits destroyed before it deletes the owner's children, so the form is still whole when
    // OnDestroy runs.
    if (owner)
        connect(
            owner, &QObject::destroyed, this, [this] { fireDestroy(); }, Qt::DirectConnection);
}

TForm::~TForm() {
    if (m_modalLoop) m_modalLoop->exit();
    // hideEvent of this class is no longer reached once the base destructor hides the window, so
    // the observer is told here.
    if (UiObserver* o = uiObserver(); o && isVisible()) o->windowClosed(this);
}

void TForm::AfterConstruction() {
    if (m_constructed) return;
    // Set before the work, so that showing the form from an OnCreate handler does not construct it
    // twice.
    m_constructed = true;
    adoptInheritedParents();
    TFormBinder::bind(this);
    bindData();
    installAlignment(this);
    if (m_popupMenu) m_popupMenu->attachTo(this, Qt::WindowShortcut);
    emit OnCreate();
}

// Moves widgets whose parentControl property names another component into that component. The
// geometry numbers are kept, so a widget at (10, 20) ends up at (10, 20) inside its new parent. A
// name that finds no widget throws.
void TForm::adoptInheritedParents() {
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const QString parentName = w->property("parentControl").toString();
        if (parentName.isEmpty()) continue;
        auto* target = qobject_cast<QWidget*>(FindComponent(parentName));
        if (!target)
            throw Exception(QStringLiteral("%1.%2: parent control %3 not found")
                                .arg(objectName(), w->objectName(), parentName));
        // setParent hides the widget and resets its position, hence the saved geometry and the
        // show() afterwards.
        const QRect geometry = w->geometry();
        w->setParent(target);
        w->setGeometry(geometry);
        w->show();
    }
}

void TForm::bindData() {
    for (QObject* c : Components())
        DataBinding::resolve(this, c);
}

QColor TForm::Color() const {
    return palette().color(QPalette::Window);
}

void TForm::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// Replaces the window flags as a whole, while setBorderIcons edits the current ones, so border
// icons have to be set after the style. Sizeable styles lift the size limits, bsNone leaves them
// as they are, and the others freeze the current size.
void TForm::setBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    switch (style) {
    case TBorderStyle::bsNone:
        f = Qt::Window | Qt::FramelessWindowHint;
        break;
    case TBorderStyle::bsDialog:
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TBorderStyle::bsToolWindow:
    case TBorderStyle::bsSizeToolWin:
        f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        break;
    }
    // setWindowFlags hides a visible window, so it must be shown again.
    const bool visible = isVisible();
    setWindowFlags(f);
    if (style == TBorderStyle::bsSizeable || style == TBorderStyle::bsSizeToolWin) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (style != TBorderStyle::bsNone) {
        setFixedSize(size());
    }
    if (visible) QWidget::show();
}

// The close button follows systemMenu; flags other than these four buttons and hints are kept.
void TForm::setBorderIcons(bool systemMenu, bool minimize, bool maximize) {
    Qt::WindowFlags f = windowFlags() & ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    f |= Qt::CustomizeWindowHint;
    if (systemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize) f |= Qt::WindowMinimizeButtonHint;
    if (maximize) f |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(f);
}

void TForm::setPopupMenu(TPopupMenu* menu) {
    if (m_popupMenu == menu) return;
    if (m_popupMenu) m_popupMenu->detachFrom(this);
    m_popupMenu = menu;
    // Before construction the menu is only stored; AfterConstruction attaches it.
    if (menu && m_constructed) menu->attachTo(this, Qt::WindowShortcut);
}

// Centres the window once, over a visible owner for poOwnerFormCenter and otherwise on the primary
// screen. On a free area of 1920 by 1040 at the origin, an 800 by 600 form goes to (559, 219), as
// the centre is (959, 519).
void TForm::prepareShow() {
    AfterConstruction();
    if (!m_positioned && m_position != TPosition::poDesigned) {
        QScreen* screen = QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        if (m_position == TPosition::poOwnerFormCenter && parentWidget() && parentWidget()->isVisible())
            area = parentWidget()->window()->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
        m_positioned = true;
    }
    if (!isVisible() && !m_showEmitted) {
        // OnShow is emitted while the window is still hidden; the flag stops showEvent from
        // emitting it again.
        m_showEmitted = true;
        emit OnShow();
    }
}

void TForm::Show() {
    prepareShow();
    QWidget::show();
    raise();
    activateWindow();
}

TModalResult TForm::ShowModal() {
    if (m_modalLoop) throw std::logic_error("ShowModal: the window is already modal");
    m_modalResult = mrNone;
    prepareShow();
    const Qt::WindowModality previous = windowModality();
    // Qt applies a change of modality only to a hidden window, so it is set before show() and
    // restored after hiding.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_modalLoop = &loop;
    QWidget::show();
    raise();
    activateWindow();
    // An OnShow handler may already have set a result, when there was no loop to end. Entering the
    // loop then would wait for a close that has already been decided.
    if (m_modalResult == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    if (isVisible()) QWidget::hide();
    setWindowModality(previous);
    return m_modalResult == mrNone ? mrCancel : m_modalResult;
}

// Outside a modal run, or for mrNone, the value is only stored. Otherwise it closes the window,
// and a refusal resets the result to mrNone so the loop goes on.
void TForm::setModalResult(TModalResult result) {
    m_modalResult = result;
    if (result == mrNone || !m_modalLoop) return;
    TCloseAction action = TCloseAction::caHide;
    if (!runCloseHandlers(action)) {
        m_modalResult = mrNone;
        return;
    }
    finishClose(action);
}

// OnCloseQuery can veto first; OnClose then chooses the action, where caNone is also a refusal.
bool TForm::runCloseHandlers(TCloseAction& action) {
    bool canClose = true;
    emit OnCloseQuery(canClose);
    if (!canClose) return false;
    action = TCloseAction::caHide;
    emit OnClose(action);
    return action != TCloseAction::caNone;
}

void TForm::finishClose(TCloseAction action) {
    if (m_modalLoop) {
        // Closing without a chosen result counts as cancel.
        if (m_modalResult == mrNone) m_modalResult = mrCancel;
        // Hidden now, not when the modal loop next looks: events already queued behind the close
        // must not find the window still showing.
        QWidget::hide();
        m_modalLoop->exit();
        // Handlers of this form may still be on the call stack, so deletion waits for the event
        // loop, and event() fires OnDestroy then.
        if (action == TCloseAction::caFree) deleteLater();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize:
        showMinimized();
        break;
    case TCloseAction::caFree:
        QWidget::hide();
        deleteLater();
        break;
    default:
        QWidget::hide();
        break;
    }
}

bool TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (!runCloseHandlers(action)) return false;
    finishClose(action);
    return true;
}

// Skips the close handlers, unlike Close(), but still ends a modal run, with mrCancel unless a
// result was set.
void TForm::Hide() {
    if (m_modalLoop) {
        if (m_modalResult == mrNone) m_modalResult = mrCancel;
        m_modalLoop->exit();
    }
    QWidget::hide();
}

// OnDestroy must fire before the delete, while the derived part of the form still exists. The form
// must have been created with new.
void TForm::Free() {
    fireDestroy();
    delete this;
}

// Reached from Free(), the owner's destruction and a deferred delete; the flag lets only the first
// one emit.
void TForm::fireDestroy() noexcept {
    if (m_destroyFired) return;
    m_destroyFired = true;
    dispatchEvent(this, [this] { emit OnDestroy(); });
}

QList<QObject*> TForm::Components() {
    return TFormBinder::components(this);
}

QObject* TForm::FindComponent(const QString& name) {
    // Components without a name would otherwise match an empty search.
    if (name.isEmpty()) return nullptr;
    for (QObject* c : Components())
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

QWidget* TForm::ActiveControl() const {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this) return controlOf(focus);
    // While the focus is in another window, the last focused widget of this form answers.
    return m_lastFocus ? controlOf(m_lastFocus) : nullptr;
}

void TForm::setActiveControl(QWidget* control) {
    if (!control) return;
    // Remembered at once, because a hidden window cannot take the focus yet.
    m_lastFocus = control;
    control->setFocus(Qt::OtherFocusReason);
}

void TForm::SelectNext(bool forward) {
    QWidget* current = QApplication::focusWidget();
    if (!current || current->window() != this) {
        focusNextPrevChild(forward);
        return;
    }
    // Walk the focus chain until a control that takes keyboard focus, as Tab does.
    QWidget* w = current;
    // The focus chain is a ring, so with no other candidate the walk returns to current and the
    // focus stays put.
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != current && !(w->window() == this && w->isVisibleTo(this) && w->isEnabled() &&
                               (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()));
    if (w != current) w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TForm::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete) fireDestroy();
    return QWidget::event(e);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sees every window's events; the window() test keeps only this form's widgets.
        if (w && w != this && w->window() == this) m_lastFocus = w;
    } else if ((event->type() == QEvent::KeyPress) && m_keyPreview && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only the first delivery (to the focused widget), not its propagation to the parents.
        if (w->window() == this &&
            (w == QApplication::focusWidget() || (w == this && !QApplication::focusWidget())))
            return previewKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// Offers a key to the form's handlers before the focused widget gets it. Setting the key or
// character to 0 eats the event; other changes have no effect, since both are local copies. Typing
// "a" raises OnKeyDown and then OnKeyPress, while F5 has no text and raises only OnKeyDown.
bool TForm::previewKey(QKeyEvent* event) {
    bool eaten = false;
    dispatchEvent(this, [&] {
        int key = event->key();
        emit OnKeyDown(key, event->modifiers());
        if (key == 0) {
            eaten = true;
            return;
        }
        if (event->text().isEmpty()) return;
        QChar ch = event->text().at(0);
        emit OnKeyPress(ch);
        eaten = ch.isNull();
    });
    return eaten;
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Covers a window shown without prepareShow, for example through setVisible().
    if (!m_showEmitted) {
        m_showEmitted = true;
        dispatchEvent(this, [this] {
            AfterConstruction();
            emit OnShow();
        });
    }
    if (UiObserver* o = uiObserver(); o && !event->spontaneous()) o->windowShown(this);
}

void TForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous events come from the window system, as when minimizing, and are not a real hide.
    // After a real one, the next show emits OnShow again.
    if (event->spontaneous()) return;
    m_showEmitted = false;
    dispatchEvent(this, [this] { emit OnHide(); });
    if (UiObserver* o = uiObserver()) o->windowClosed(this);
}

void TForm::closeEvent(QCloseEvent* event) {
    // The system menu or the window manager asks to close: the same path as Close().
    event->ignore();
    // The event stays ignored because finishClose hides the window itself, and a refused close
    // must leave it open.
    dispatchEvent(this, [this] { Close(); });
}

void TForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends the same event for gaining and losing activation, so the current state tells them
    // apart.
    if (event->type() == QEvent::ActivationChange)
        dispatchEvent(this, [this] {
            if (isActiveWindow())
                emit OnActivate();
            else
                emit OnDeactivate();
        });
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dispatchEvent(this, [this] { emit OnResize(); });
}

void TForm::contextMenuEvent(QContextMenuEvent* event) {
    // A menu without AutoPopup leaves the request to Qt's default handling.
    if (m_popupMenu && m_popupMenu->AutoPopup())
        m_popupMenu->Popup(event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

} // namespace talvo::vcl
