#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace talvo::db {

// A statement held as lines (the SQL of a query, the statements of an update object). Every change
// emits changed(), on which a query closes itself.
class TSQLStrings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void clear();
    void add(const QString& line);
    // The lines joined with "\n" (no line break after the last line): the text sent to the database.
    QString text() const;
    // Replaces every line by the lines of the text (split at "\r\n", "\n" or "\r").
    void setText(const QString& text);
    int count() const { return static_cast<int>(m_lines.size()); }
    QString at(int index) const { return m_lines.at(index); }
    void setAt(int index, const QString& line);
    void insert(int index, const QString& line);
    void removeAt(int index);
    const QStringList& lines() const { return m_lines; }
    void assign(const TSQLStrings& other) { setText(other.text()); }

signals:
    void changed();

private:
    QStringList m_lines;
};

} // namespace talvo::db
