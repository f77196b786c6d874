#pragma once
// Small helpers with which the search dialogs lay out their controls.

#include "vcl/TPanel.h"
#include "vcl/TSpeedButton.h"
#include "vcl/TToolBar.h"

#include <QRect>
#include <QString>
#include <QWidget>

namespace layout {

template <class T> T* named(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

inline talvo::vcl::TSpeedButton* button(QWidget* parent, const QString& name, const QString& caption,
                                        const QRect& geometry, const QString& hint = QString()) {
    auto* b = named<talvo::vcl::TSpeedButton>(parent, name, geometry);
    b->setCaption(caption);
    b->setFlat(true);
    if (!hint.isEmpty()) b->setHint(hint);
    return b;
}

// The white tool bar strip at the top of a dialog; returns the bar that takes the buttons.
inline talvo::vcl::TToolBar* toolBar(QWidget* form, int width) {
    auto* panel = named<talvo::vcl::TPanel>(form, "Panel_ToolBar", {0, 0, width, 37});
    panel->setColor(Qt::white);
    panel->setBevelOuter(talvo::vcl::TBevelCut::bvNone);
    auto* bar = named<talvo::vcl::TToolBar>(panel, "ToolBar1", {0, 5, width, 30});
    bar->setColor(Qt::white);
    return bar;
}

} // namespace layout
