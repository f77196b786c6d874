/*
 * Holds the active language number and announces changes through LanguageChanged.
 */
#include "lang/TsiLangDispatcher.h"

namespace talvo::lang {

TsiLangDispatcher::TsiLangDispatcher(QObject* owner, const QString& name)
    : QObject(owner), m_names{QStringLiteral("Portuguese"), QStringLiteral("Spanish"),
                              QStringLiteral("English")} {
    setObjectName(name);
}

void TsiLangDispatcher::setActiveLanguage(int language) {
    // Setting the language already active emits nothing, so linked components do not apply their
    // texts again.
    if (language < 1 || language > NumOfLanguages() || language == m_active) return;
    m_active = language;
    emit LanguageChanged(language);
}

} // namespace talvo::lang
