#pragma once

#include <QIcon>
#include <QString>

class QStyle;

namespace talvo::vcl {

// The picture of a button by what it does: a freedesktop icon name looked up in the desktop's icon theme
// (or, with no desktop theme, in one installed on the system), else the closest of the style's own icons.
class ButtonGlyph {
public:
    // The icon name for a button's caption in any of the interface languages ("&Novo" and "&New" ->
    // "document-new"); empty for a caption that names none of the common actions.
    static QString iconName(const QString& caption);
    // The icon for `iconName`; the style's fallback when no theme holds it.
    static QIcon icon(const QString& iconName, const QStyle* style);
};

} // namespace talvo::vcl
