/*
 * Loads translation tables from an INI file and publishes the selected one to the shared PackTexts
 * instance. Loading, selecting a language and activating may come in whatever order: a change
 * reaches the controls at once while active and otherwise waits for activation. Section names and
 * tables are parallel lists that share the language index.
 */
#include "lang/TcxLocalizer.h"

#include "core/Exception.h"
#include "vcl/PackTexts.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace talvo::lang {

TcxLocalizer::TcxLocalizer(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

TcxLocalizer::~TcxLocalizer() {
    // The texts are shared by the whole process, so an active localizer takes them back when it
    // goes; an inactive one leaves them alone.
    if (m_active) vcl::PackTexts::instance()->setTexts({});
}

void TcxLocalizer::LoadFromFile(const QString& fileName) {
    m_fileName = fileName;
    LoadFromFile();
}

void TcxLocalizer::LoadFromFile() {
    const QFileInfo info(m_fileName);
    if (!info.isFile() || !info.isReadable())
        throw Exception(QStringLiteral("Cannot read the translation file %1").arg(m_fileName));
    QSettings ini(m_fileName, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw Exception(QStringLiteral("The translation file %1 is not a valid INI file").arg(m_fileName));

    // Languages in the order of their section names.
    QStringList languages = ini.childGroups();
    QList<QHash<QString, QString>> texts;
    for (const QString& language : languages) {
        QHash<QString, QString> table;
        ini.beginGroup(language);
        for (const QString& key : ini.childKeys()) {
            const QVariant v = ini.value(key);
            // An unquoted value with commas reads as a list: put the commas back.
            table.insert(key, v.typeId() == QMetaType::QStringList
                                  ? v.toStringList().join(QStringLiteral(", "))
                                  : v.toString());
        }
        ini.endGroup();
        texts << table;
    }
    // Replaced after the whole file has been read, so a failed load keeps the former languages.
    m_languages = languages;
    m_texts = texts;
    // Clamps the old index to the new file and, when active, publishes the new texts.
    setLanguage(m_language);
}

void TcxLocalizer::setLanguage(int index) {
    // With no languages the upper bound would be -1; the inner max makes it 0.
    m_language = std::clamp(index, 0, std::max(0, LanguageCount() - 1));
    if (m_active) apply();
}

void TcxLocalizer::setActive(bool active) {
    m_active = active;
    if (active)
        apply();
    else
        vcl::PackTexts::instance()->setTexts({});
}

QString TcxLocalizer::text(const QString& id) const {
    // An index without a table gives an empty one, hence an empty text.
    return m_texts.value(m_language).value(id);
}

void TcxLocalizer::apply() {
    vcl::PackTexts::instance()->setTexts(m_texts.value(m_language));
}

} // namespace talvo::lang
