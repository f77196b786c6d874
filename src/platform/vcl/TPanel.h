/*
 * Declares a framed panel whose caption, colour and bevel are Qt properties. The bevel property
 * travels as a name, while code can use the enum overload directly.
 */
#pragma once

#include <QFrame>

namespace talvo::vcl {

// The values index the name table in bevelOuterName, so a new or moved value needs the same change
// there.
enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A container with an optional caption (centred) and outer bevel.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QString BevelOuter READ bevelOuterName WRITE setBevelOuter)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor Color() const;
    void setColor(const QColor& color);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut cut);
    // The .ui form of the bevel ("bvNone", "bvLowered", "bvRaised").
    void setBevelOuter(const QString& name);
    QString bevelOuterName() const;

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    // Kept beside the frame style so that the getters need not decode it; change it through
    // setBevelOuter, which updates both.
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
};

} // namespace talvo::vcl
