#pragma once

#include <QColor>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace talvo::vcl {

// Base of every text editing control (TEdit, TMemo, TMaskEdit, TDBEdit, TDBNumEdit). It wraps one inner
// Qt editor, a single-line QLineEdit or a multi-line QPlainTextEdit, which takes the focus for it
// (controlOf() maps the inner editor back to the control). Events: Change, Enter, Exit, KeyPress (a
// character; setting it to null swallows it), KeyDown, Click, DblClick.
class TCustomEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
public:
    enum class Kind { SingleLine, MultiLine };

    QString Text() const;
    void setText(const QString& text);
    bool ReadOnly() const;
    void setReadOnly(bool readOnly);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    QColor Color() const;
    void setColor(const QColor& color);
    QString Hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    void SelectAll();
    bool Focused() const;
    // Moves the focus to the control.
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    bool multiLine() const { return m_kind == Kind::MultiLine; }
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* plainEdit() const { return m_plain; }

Q_SIGNALS:
    void Change();
    void Enter();
    void Exit();
    void KeyPress(QChar& key);
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    void Click();
    void DblClick();

protected:
    TCustomEdit(Kind kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Focus hooks; overrides run their own work and then call the base, which fires the event.
    virtual void doEnter();
    virtual void doExit();
    // A text change, from the user or from setText.
    virtual void textChanged();

private:
    Kind m_kind;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    int m_maxLength = 0;
};

} // namespace talvo::vcl
