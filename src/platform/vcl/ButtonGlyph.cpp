/*
 * Maps a button caption to an icon name and an icon name to a QIcon, with one table of actions
 * behind both steps. iconName() looks the cleaned caption up in a hash built from the table on
 * first use. icon() first makes sure that a theme has been chosen, then asks the theme, and goes
 * to the table's style pixmap only if the theme lacks the name. A name outside the table can
 * therefore still give an icon when the theme holds it.
 */
#include "vcl/ButtonGlyph.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QStyle>

namespace talvo::vcl {

namespace {

struct Action {
    const char* iconName;
    QStyle::StandardPixmap fallback;
    std::initializer_list<const char*> captions; // without the mnemonic '&'
};

const Action actions[] = {
    {"document-new", QStyle::SP_FileIcon, {"Novo", "Nuevo", "New"}},
    {"document-properties", QStyle::SP_FileDialogInfoView, {"Altera", "Edit"}},
    {"edit-delete", QStyle::SP_TrashIcon, {"Exclui", "Borra", "Delete"}},
    {"view-filter", QStyle::SP_FileDialogListView, {"Filtro", "Filtra", "Filter"}},
    {"document-print", QStyle::SP_FileDialogDetailedView, {"Imprime", "Imprimir", "Print"}},
    {"application-exit", QStyle::SP_DialogCloseButton, {"Sair", "Salir", "Exit"}},
    {"document-save", QStyle::SP_DialogSaveButton, {"Grava", "Graba", "Save"}},
    {"edit-find", QStyle::SP_FileDialogContentsView, {"Pesquisar", "Localizar", "Buscar", "Search", "Find"}},
};

// Outside a desktop session (a bare X server, the offscreen platform) Qt knows no theme and looks in no
// system folder: the first complete theme installed on the system stands in for it.
void chooseThemeOnce() {
    // The static initialiser runs the search once per process, so a theme installed later is not
    // noticed here.
    static const bool chosen = [] {
        const QString current = QIcon::themeName();
        // hicolor is the base fallback theme of the icon theme standard, so finding only that name
        // counts as having no theme.
        if (!current.isEmpty() && current != QLatin1String("hicolor")) return true;
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(dir)) paths << dir;
        QIcon::setThemeSearchPaths(paths);
        // The outer loop runs over themes, so the order of names is the preference: breeze in the
        // last path wins over Adwaita in the first.
        for (const char* theme : {"breeze", "Adwaita", "oxygen", "Tango"})
            for (const QString& path : QIcon::themeSearchPaths())
                if (QDir(path).exists(QLatin1String(theme) + QLatin1String("/index.theme"))) {
                    QIcon::setThemeName(QLatin1String(theme));
                    return true;
                }
        return false;
    }();
    Q_UNUSED(chosen);
}

} // namespace

QString ButtonGlyph::iconName(const QString& caption) {
    static const QHash<QString, QString> byCaption = [] {
        QHash<QString, QString> map;
        for (const Action& a : actions)
            for (const char* c : a.captions)
                map.insert(QString::fromUtf8(c), QLatin1String(a.iconName));
        return map;
    }();
    // " &Novo " becomes "Novo" and matches; the lookup is case-sensitive, so "novo" gives an empty
    // name.
    QString plain = caption.trimmed();
    plain.remove(QLatin1Char('&'));
    return byCaption.value(plain);
}

QIcon ButtonGlyph::icon(const QString& iconName, const QStyle* style) {
    chooseThemeOnce();
    if (QIcon::hasThemeIcon(iconName)) return QIcon::fromTheme(iconName);
    for (const Action& a : actions)
        if (iconName == QLatin1String(a.iconName)) return style->standardIcon(a.fallback);
    return {};
}

} // namespace talvo::vcl
