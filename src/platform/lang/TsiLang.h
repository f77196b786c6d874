#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace talvo::lang {

class TsiLangDispatcher;

// A window's language component: texts per item (captions and hints of the owner's components, by
// component name; the owner itself by its own name) and named strings ("IDS_0"), per language numbered
// from 1 (1 is Portuguese). Linked to a dispatcher it switches the owner's texts whenever the
// dispatcher's language changes. A language without a text for an item shows the Portuguese text; an
// item without any text keeps what the window shows.
class TsiLang : public QObject {
    Q_OBJECT
public:
    explicit TsiLang(QObject* owner, const QString& name = {});

    TsiLangDispatcher* LangDispatcher() const { return m_dispatcher; }
    void setLangDispatcher(TsiLangDispatcher* dispatcher);
    int ActiveLanguage() const { return m_active; }
    void setActiveLanguage(int language);

    void setCaption(const QString& item, int language, const QString& text);
    void setHint(const QString& item, int language, const QString& text);
    void setString(const QString& id, int language, const QString& text);
    // Caption texts for the three languages at once (empty texts are left out).
    void setCaptions(const QString& item, const QStringList& byLanguage);
    void setStrings(const QString& id, const QStringList& byLanguage);

    // The named string in the active language (Portuguese when missing; empty when unknown).
    QString GetTextOrDefault(const QString& id) const;
    QString GetText(const QString& id) const { return GetTextOrDefault(id); }
    // Shows the active language's texts on the owner's components.
    void Apply();

private:
    using Texts = QHash<QString, QHash<int, QString>>;
    QString pick(const Texts& texts, const QString& key) const;
    QObject* find(const QString& item) const;

    QPointer<TsiLangDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
    int m_active = 1;
    Texts m_captions;
    Texts m_hints;
    Texts m_strings;
};

} // namespace talvo::lang
