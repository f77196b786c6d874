/*
 * Looks up texts in two layers: the replacements given to setTexts, then the built-in table, with
 * the id itself as the last resort. dxFinalize also empties the replacement layer. Separately, a
 * flag records whether the pack is initialized, and a static object's destructor checks it at
 * unload.
 */
#include "vcl/PackTexts.h"

#include <QPointer>

#include <cstdio>

namespace talvo::vcl {

namespace {

// The table is built on the first call, so it is ready even for code that runs during static
// initialization.
const QHash<QString, QString>& builtInTexts() {
    static const QHash<QString, QString> texts = {
        {QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<No data to display>")},
        {QStringLiteral("scxGridGroupByBoxCaption"),
         QStringLiteral("Drag a column header here to group by that column")},
        {QStringLiteral("scxGridFilterIsEmpty"), QStringLiteral("<Filter is Empty>")},
        {QStringLiteral("scxGridCustomizationFormCaption"), QStringLiteral("Customization")},
        {QStringLiteral("scxGridFooterSumText"), QStringLiteral("Sum")},
        {QStringLiteral("scxGridFooterCountText"), QStringLiteral("Count")},
        {QStringLiteral("scxGridFooterMinText"), QStringLiteral("Min")},
        {QStringLiteral("scxGridFooterMaxText"), QStringLiteral("Max")},
        {QStringLiteral("scxGridFooterAverageText"), QStringLiteral("Average")},
        {QStringLiteral("sdxGridSortAscending"), QStringLiteral("Sort Ascending")},
        {QStringLiteral("sdxGridSortDescending"), QStringLiteral("Sort Descending")},
        {QStringLiteral("sdxGridClearSorting"), QStringLiteral("Clear Sorting")},
        {QStringLiteral("scxDateEditClear"), QStringLiteral("Clear")},
        {QStringLiteral("scxDateEditToday"), QStringLiteral("Today")},
    };
    return texts;
}

bool g_initialized = false;

// Runs when talvo_vcl is unloaded.
struct UnloadCheck {
    // Only the message on stderr matters here; the result is ignored.
    ~UnloadCheck() { dxUnloadCheck(); }
} g_unloadCheck;

} // namespace

PackTexts* PackTexts::instance() {
    static QPointer<PackTexts> texts;
    // The QPointer turns null if the object is deleted, and the next call then starts a new one
    // without replacements.
    if (!texts) texts = new PackTexts;
    return texts;
}

QString PackTexts::builtIn(const QString& id) {
    return builtInTexts().value(id, id);
}

QStringList PackTexts::ids() {
    // The order is arbitrary, because the keys come from a hash.
    return builtInTexts().keys();
}

QString PackTexts::text(const QString& id) const {
    const auto it = m_texts.constFind(id);
    // The test is for presence, so an empty replacement still hides the built-in text.
    return it != m_texts.constEnd() ? *it : builtIn(id);
}

void PackTexts::setTexts(const QHash<QString, QString>& texts) {
    // The table is swapped, not merged: an id replaced earlier and absent now returns to its
    // built-in text.
    m_texts = texts;
    emit changed();
}

void dxInitialize() {
    g_initialized = true;
}

void dxFinalize() {
    g_initialized = false;
    PackTexts::instance()->setTexts({});
}

bool dxInitialized() {
    return g_initialized;
}

bool dxUnloadCheck() {
    if (!g_initialized) return false;
    std::fputs("Need call dxFinalize before free library!\n", stderr);
    return true;
}

} // namespace talvo::vcl
