#pragma once

#include <QToolButton>

namespace talvo::vcl {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A flat tool bar button (it keeps its own size on a tool bar): caption, glyph (picture above or beside the
// caption), hint, Enabled and Click. A flat button is raised only under the mouse. Click() runs the handlers
// as a click by the user does. A button without a glyph of its own that stands for a common action (on a
// tool bar: "&Novo", "&Altera", "&Exclui", "&Filtro", "&Imprime", "&Grava", "&Sair"; anywhere: a search
// button) shows the desktop's icon for it beside the caption.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(bool Flat READ Flat WRITE setFlat)
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return toolTip(); }
    void setHint(const QString& hint) { setToolTip(hint); }
    bool Flat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }
    void setGlyph(const QIcon& glyph) { setIcon(glyph); }
    void setLayout(TButtonLayout layout);
    bool Enabled() const { return isEnabled(); }

Q_SIGNALS:
    void Click();

protected:
    bool event(QEvent* event) override;
    // With the picture above the caption, the picture shrinks as far as it must for both to fit the
    // button's height, the way a 26-pixel tool bar button still shows its caption whole.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace talvo::vcl
