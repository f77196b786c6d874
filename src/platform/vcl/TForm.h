#pragma once

#include "vcl/TPopupMenu.h"
#include "vcl/VclTypes.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QEventLoop;

namespace talvo::vcl {

// A window. Descendants lay out their controls from a Qt Designer .ui file (setupUi in the constructor),
// create their non-visual components (queries, data sources, menus, language components) as children in
// the constructor, and declare their handlers as virtual slots named component + event (`B_SairClick`,
// `FormShow`, `FormKeyPress(QChar&)`). AfterConstruction(), run once when construction is complete (by
// Create<T>() or lazily before the first show), binds the handlers by name (TFormBinder), resolves the
// data bindings that the .ui stores as dynamic properties `dataSource`/`dataField`, applies the `align`
// property of controls ("alTop", "alBottom", "alLeft", "alRight", "alClient"), attaches PopupMenu and
// fires OnCreate.
//
// Inherited windows: a descendant's .ui is set up on the same form after the base's (setupUi(this) in
// each constructor). A control of the descendant's .ui that belongs inside a control of the base (a
// button on the base's ToolBar1) carries the dynamic property `parentControl` with that control's
// name; AfterConstruction moves it there, keeping its geometry.
//
// The owner destroys what it owns (QObject parentage). Forms owned by the application object use
// Application()->Handle() as owner. Events are signals (OnCreate, OnShow, OnActivate, OnClose, ...); those
// started by Qt's message handling are guarded (EventGuard.h), those started by calls (Show, ShowModal,
// Close) let exceptions reach the caller.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE setKeyPreview)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // Creates a form and completes its construction (binding and the Create event).
    template <class T, class... Args> static T* Create(Args&&... args) {
        auto* form = new T(std::forward<Args>(args)...);
        form->AfterConstruction();
        return form;
    }
    // Completes construction once; later calls do nothing.
    void AfterConstruction();
    bool Constructed() const { return m_constructed; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    int ClientWidth() const { return width(); }
    void setClientWidth(int w) { resize(w, height()); }
    int ClientHeight() const { return height(); }
    void setClientHeight(int h) { resize(width(), h); }
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    QColor Color() const;
    void setColor(const QColor& color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    // Title bar buttons: system menu, minimise, maximise.
    void setBorderIcons(bool systemMenu, bool minimize, bool maximize);
    TPosition Position() const { return m_position; }
    void setPosition(TPosition position) { m_position = position; }

    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(TPopupMenu* menu);

    // Shows the window without waiting.
    void Show();
    // Shows the window modally in a nested event loop and returns ModalResult once it is set (or
    // mrCancel when the window was closed). Exceptions from the Show handler reach the caller.
    TModalResult ShowModal();
    bool Modal() const { return m_modalLoop != nullptr; }
    TModalResult ModalResult() const { return m_modalResult; }
    // A non-zero result ends a running ShowModal (after the close handlers agreed).
    void setModalResult(TModalResult result);
    // Asks the close handlers (CloseQuery, Close) and hides, frees or keeps the window as they decide.
    // Returns whether the window closed.
    bool Close();
    void Hide();
    // Runs the Destroy handlers, then deletes the window. Deleting through the owner, or with
    // deleteLater (the caFree close action), also runs them first; a plain `delete` does not.
    void Free();

    // The named components in creation order (controls of the .ui first, then those made in code).
    QList<QObject*> Components();
    int ComponentCount() { return Components().size(); }
    QObject* FindComponent(const QString& name);

    // The control that has (or last had) the focus inside this window.
    QWidget* ActiveControl() const;
    void setActiveControl(QWidget* control);
    // Moves the focus to the next (or previous) control in tab order, as Tab does.
    void SelectNext(bool forward = true);

    // The window's events. Their names carry "On" where a method has the event's name (Show, Close);
    // the binder connects the slot `FormShow` to OnShow, `FormClose` to OnClose and so on.
Q_SIGNALS:
    void OnCreate();
    void OnShow();
    void OnActivate();
    void OnDeactivate();
    void OnCloseQuery(bool& canClose);
    void OnClose(talvo::vcl::TCloseAction& action);
    void OnDestroy();
    void OnHide();
    void OnKeyPress(QChar& key);
    void OnKeyDown(int& key, Qt::KeyboardModifiers shift);
    void OnResize();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool runCloseHandlers(TCloseAction& action);
    void finishClose(TCloseAction action);
    void prepareShow();
    bool previewKey(QKeyEvent* event);
    void bindData();
    void adoptInheritedParents();
    void fireDestroy() noexcept;

    bool m_constructed = false;
    bool m_keyPreview = false;
    bool m_showEmitted = false;
    bool m_destroyFired = false;
    TBorderStyle m_borderStyle = TBorderStyle::bsSizeable;
    TPosition m_position = TPosition::poDesigned;
    bool m_positioned = false;
    TModalResult m_modalResult = mrNone;
    QEventLoop* m_modalLoop = nullptr;
    QPointer<TPopupMenu> m_popupMenu;
    QPointer<QWidget> m_lastFocus;
};

} // namespace talvo::vcl
