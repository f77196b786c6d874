/*
 * Keeps captions, hints and strings by item and language number, and writes captions and hints
 * onto the owner's objects when the language changes. The language comes from setActiveLanguage(),
 * called directly or by an attached dispatcher. Strings are not pushed anywhere; callers fetch
 * them by id. Storing a text does not show it: that takes a later Apply().
 */
#include "lang/TsiLang.h"

#include "lang/TsiLangDispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMetaProperty>
#include <QWidget>

namespace talvo::lang {

namespace {
// Language numbers start at 1, and this one doubles as the fallback for missing translations.
constexpr int kPortuguese = 1;
}

TsiLang::TsiLang(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

void TsiLang::setLangDispatcher(TsiLangDispatcher* dispatcher) {
    // Drops the former dispatcher first, so its changes no longer reach this object. Passing null
    // just detaches and keeps the current language.
    disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher) return;
    m_connection = connect(dispatcher, &TsiLangDispatcher::LanguageChanged, this,
                           [this](int language) { setActiveLanguage(language); });
    // Catches up with the dispatcher's present language, as the signal reports later changes only.
    setActiveLanguage(dispatcher->ActiveLanguage());
}

void TsiLang::setActiveLanguage(int language) {
    if (language < 1) return;
    const bool changed = language != m_active;
    m_active = language;
    // Setting Portuguese again does nothing, so the window keeps its own texts. Setting another
    // language again does apply, which shows captions added since the last time.
    if (changed || language != kPortuguese) Apply();
}

void TsiLang::setCaption(const QString& item, int language, const QString& text) {
    m_captions[item][language] = text;
}
void TsiLang::setHint(const QString& item, int language, const QString& text) {
    m_hints[item][language] = text;
}
void TsiLang::setString(const QString& id, int language, const QString& text) {
    m_strings[id][language] = text;
}

void TsiLang::setCaptions(const QString& item, const QStringList& byLanguage) {
    // Position 0 holds language 1. Empty entries are not stored, so pick() falls back for them:
    // {"Sim", "", "Si"} fills languages 1 and 3, and language 2 shows "Sim".
    for (int i = 0; i < byLanguage.size(); ++i)
        if (!byLanguage[i].isEmpty()) setCaption(item, i + 1, byLanguage[i]);
}

void TsiLang::setStrings(const QString& id, const QStringList& byLanguage) {
    for (int i = 0; i < byLanguage.size(); ++i)
        if (!byLanguage[i].isEmpty()) setString(id, i + 1, byLanguage[i]);
}

// Tries the active language, then Portuguese; an unknown key or an item with neither gives an
// empty string.
QString TsiLang::pick(const Texts& texts, const QString& key) const {
    const auto it = texts.constFind(key);
    if (it == texts.constEnd()) return {};
    const auto text = it->constFind(m_active);
    if (text != it->constEnd()) return *text;
    return it->value(kPortuguese);
}

QString TsiLang::GetTextOrDefault(const QString& id) const {
    return pick(m_strings, id);
}

QObject* TsiLang::find(const QString& item) const {
    QObject* owner = parent();
    if (!owner) return nullptr;
    // The owner may be an item itself, and findChild() searches its descendants without looking at
    // it.
    if (owner->objectName() == item) return owner;
    return owner->findChild<QObject*>(item);
}

namespace {

// Prefers a writable "Caption" property, so controls that declare one handle the text themselves;
// standard Qt classes are then tried by type. An object that matches none is left unchanged.
void setCaptionOf(QObject* target, const QString& text) {
    const int p = target->metaObject()->indexOfProperty("Caption");
    if (p >= 0 && target->metaObject()->property(p).isWritable()) {
        target->setProperty("Caption", text);
        return;
    }
    if (auto* a = qobject_cast<QAction*>(target))
        a->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(target))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(target))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(target))
        g->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(target); w && w->isWindow())
        w->setWindowTitle(text);
}

QString captionOf(QObject* target) {
    const int p = target->metaObject()->indexOfProperty("Caption");
    if (p >= 0) return target->property("Caption").toString();
    if (auto* a = qobject_cast<QAction*>(target)) return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(target)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(target)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(target)) return g->title();
    if (auto* w = qobject_cast<QWidget*>(target)) return w->windowTitle();
    return {};
}

QString hintOf(QObject* target) {
    if (auto* a = qobject_cast<QAction*>(target)) return a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(target)) return w->toolTip();
    return {};
}

void setHintOf(QObject* target, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(target))
        a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(target))
        w->setToolTip(text);
}

} // namespace

// Records the missing Portuguese texts before writing anything; in the reverse order the
// translations themselves would be recorded as Portuguese. Objects are looked up by name on each
// call, so an item without an object yet is skipped and gets its turn in a later call.
void TsiLang::Apply() {
    // What the window showed before the first switch is its Portuguese text where none was given.
    for (auto it = m_captions.begin(); it != m_captions.end(); ++it)
        if (!it->contains(kPortuguese))
            if (QObject* target = find(it.key())) it->insert(kPortuguese, captionOf(target));
    for (auto it = m_hints.begin(); it != m_hints.end(); ++it)
        if (!it->contains(kPortuguese))
            if (QObject* target = find(it.key())) it->insert(kPortuguese, hintOf(target));
    // An item translated only for language 2 shows that text under 2 and its recorded Portuguese
    // text under 1 or 3.
    for (auto it = m_captions.constBegin(); it != m_captions.constEnd(); ++it)
        if (QObject* target = find(it.key())) setCaptionOf(target, pick(m_captions, it.key()));
    for (auto it = m_hints.constBegin(); it != m_hints.constEnd(); ++it)
        if (QObject* target = find(it.key())) setHintOf(target, pick(m_hints, it.key()));
}

} // namespace talvo::lang
