#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

namespace talvo::lang {

// The grid pack's localizer. It loads a translation file and, while Active, makes the pack's controls
// show the texts of the selected language (see talvo::vcl::PackTexts).
//
// File format (INI, UTF-8): one section per language, keys are the pack's text ids:
//     [Portuguese]
//     scxGridNoDataInfoText=<Nenhum dado para exibir>
// Languages are indexed from 0 in the alphabetical order of their section names; the index is clamped
// to the languages present.
class TcxLocalizer : public QObject {
    Q_OBJECT
public:
    explicit TcxLocalizer(QObject* owner = nullptr, const QString& name = {});
    ~TcxLocalizer() override;

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    // Reads FileName; throws talvo::Exception when it cannot be read.
    void LoadFromFile();
    void LoadFromFile(const QString& fileName);

    QStringList Languages() const { return m_languages; }
    int LanguageCount() const { return int(m_languages.size()); }
    int Language() const { return m_language; }
    // Clamped to 0..LanguageCount()-1 (0 when no language is loaded).
    void setLanguage(int index);
    bool Active() const { return m_active; }
    void setActive(bool active);
    // The loaded text of the selected language (empty when the file has none).
    QString text(const QString& id) const;

private:
    void apply();

    QString m_fileName;
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_language = 0;
    bool m_active = false;
};

} // namespace talvo::lang
