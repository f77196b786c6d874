/*
 * Docks child widgets against the edges of their parent, and holds small helpers for inner widgets
 * and background colours. The alignment is kept in a dynamic property of each control, and a
 * second property marks the parents that already have the shared event filter. setAlign() and
 * installAlignment() set up that filter and lay out at once; afterwards a Resize or Show of the
 * parent leads to realign(). Giving a child a new size sends it its own Resize, so nested watched
 * parents are laid out from the outside in.
 */
#include "vcl/Control.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace talvo::vcl {

namespace {

const char* const kInner = "talvoInner";
const char* const kAlign = "align";
const char* const kAlignWatched = "talvoAlignWatched";

// Lays out aligned children whenever their parent resizes.
class AlignWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            realign(static_cast<QWidget*>(watched));
        // False lets the event go on to the widget, which still has to handle its own resize or
        // show.
        return false;
    }
};

AlignWatcher* watcher() {
    static QPointer<AlignWatcher> instance;
    if (!instance) instance = new AlignWatcher;
    return instance;
}

} // namespace

void markInner(QWidget* inner) {
    inner->setProperty(kInner, true);
}

QWidget* controlOf(QWidget* widget) {
    // Climbs only while the widget is marked, so an unmarked widget is returned as it is, and null
    // gives null.
    while (widget && widget->property(kInner).toBool() && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

TAlign alignOf(const QWidget* control) {
    const QString a = control->property(kAlign).toString();
    if (a == QLatin1String("alTop")) return TAlign::alTop;
    if (a == QLatin1String("alBottom")) return TAlign::alBottom;
    if (a == QLatin1String("alLeft")) return TAlign::alLeft;
    if (a == QLatin1String("alRight")) return TAlign::alRight;
    if (a == QLatin1String("alClient")) return TAlign::alClient;
    return TAlign::alNone;
}

void setAlign(QWidget* control, TAlign align) {
    // Indexed by the numeric value of TAlign, so the order of these names must follow that of the
    // enumerators.
    static const char* const names[] = {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"};
    control->setProperty(kAlign, QString::fromLatin1(names[static_cast<int>(align)]));
    if (QWidget* parent = control->parentWidget()) {
        if (!parent->property(kAlignWatched).toBool()) {
            parent->setProperty(kAlignWatched, true);
            parent->installEventFilter(watcher());
        }
        realign(parent);
    }
}

void installAlignment(QWidget* root) {
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (alignOf(w) == TAlign::alNone || !w->parentWidget()) continue;
        QWidget* parent = w->parentWidget();
        if (!parent->property(kAlignWatched).toBool()) {
            parent->setProperty(kAlignWatched, true);
            parent->installEventFilter(watcher());
        }
    }
    // The root is laid out first because its children's new sizes decide the space that the
    // watched parents below it can share out.
    realign(root);
    for (QWidget* w : widgets)
        if (w->property(kAlignWatched).toBool()) realign(w);
}

void realign(QWidget* parent) {
    // `free` is the space not yet taken. In a 200x100 area at 0,0 a top control of height 20 takes
    // rows 0-19, then a bottom one of height 30 starts at 99 - 30 + 1 = 70, leaving rows 20-69.
    // The +1 is needed because QRect::bottom() and right() are the last pixel inside the
    // rectangle.
    QRect free = parent->contentsRect();
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Docking order: top, bottom, left, right, then client fills what is left.
    for (TAlign pass : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (QWidget* c : children) {
            if (c->isWindow() || c->isHidden() || alignOf(c) != pass) continue;
            QRect r;
            switch (pass) {
            case TAlign::alTop:
                r = QRect(free.left(), free.top(), free.width(), c->height());
                free.setTop(free.top() + c->height());
                break;
            case TAlign::alBottom:
                r = QRect(free.left(), free.bottom() - c->height() + 1, free.width(), c->height());
                free.setBottom(free.bottom() - c->height());
                break;
            case TAlign::alLeft:
                r = QRect(free.left(), free.top(), c->width(), free.height());
                free.setLeft(free.left() + c->width());
                break;
            case TAlign::alRight:
                r = QRect(free.right() - c->width() + 1, free.top(), c->width(), free.height());
                free.setRight(free.right() - c->width());
                break;
            default:
                // `free` is not reduced here, so several alClient controls get the same rectangle
                // and lie on top of each other.
                r = free;
                break;
            }
            c->setGeometry(r);
        }
    }
}

void setControlColor(QWidget* control, const QColor& color) {
    QPalette p = control->palette();
    p.setColor(control->backgroundRole(), color);
    // Edit-like widgets paint their field with Base rather than with the background role, so both
    // are set.
    p.setColor(QPalette::Base, color);
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

QColor controlColor(const QWidget* control) {
    return control->palette().color(control->backgroundRole());
}

} // namespace talvo::vcl
