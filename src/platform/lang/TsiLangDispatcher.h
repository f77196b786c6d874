#pragma once

#include <QObject>
#include <QStringList>

namespace talvo::lang {

// The library's language switch: languages numbered from 1 (1 "Portuguese", 2 "Spanish", 3 "English"),
// one of them active. Language components linked to it follow every change.
class TsiLangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit TsiLangDispatcher(QObject* owner = nullptr, const QString& name = {});

    QStringList LangNames() const { return m_names; }
    int NumOfLanguages() const { return int(m_names.size()); }
    // 1-based; a number outside 1..NumOfLanguages() is refused (the active language stays).
    int ActiveLanguage() const { return m_active; }
    void setActiveLanguage(int language);

Q_SIGNALS:
    void LanguageChanged(int language);

private:
    QStringList m_names;
    int m_active = 1;
};

} // namespace talvo::lang
