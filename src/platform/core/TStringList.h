#pragma once

#include <QString>
#include <QStringList>

namespace talvo {

// An ordered list of text lines, also read as name=value pairs and as comma text.
// Look-ups (IndexOf, IndexOfName, Values) ignore letter case unless CaseSensitive is set, and find
// the first matching line.
class TStringList {
public:
    TStringList() = default;
    explicit TStringList(const QStringList& lines) : m_lines(lines) {}

    int Count() const { return int(m_lines.size()); }
    bool IsEmpty() const { return m_lines.isEmpty(); }
    const QString& operator[](int index) const;
    QString& operator[](int index);
    const QStringList& Lines() const { return m_lines; }

    int Add(const QString& line);
    void Insert(int index, const QString& line);
    void Delete(int index);
    void Clear() { m_lines.clear(); }

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }
    int IndexOf(const QString& line) const;

    // Name and value of a line "name=value" (split at the first '='); a line without '=' has the
    // empty name.
    QString Names(int index) const;
    QString ValueFromIndex(int index) const;
    int IndexOfName(const QString& name) const;
    // The value of the first line with that name, or the empty text.
    QString Values(const QString& name) const;
    // Replaces the value of the first line with that name, or appends "name=value"; the empty value
    // removes that line.
    void SetValue(const QString& name, const QString& value);

    // Every line followed by CR LF.
    QString Text() const;
    // Splits at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(const QString& text);

    // Lines joined by ',' without blanks; a line holding a blank, a control character, a comma or a
    // double quote is written between double quotes, inner double quotes doubled. A list of one empty
    // line gives "".
    QString CommaText() const;
    // Splits at commas and, outside double quotes, at blanks; a double-quoted item is taken whole
    // (doubled quotes read as one). Blanks around items are skipped; a comma at the very end adds an
    // empty last item.
    void SetCommaText(const QString& text);

    bool operator==(const TStringList& other) const { return m_lines == other.m_lines; }

private:
    Qt::CaseSensitivity sensitivity() const {
        return m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    }

    QStringList m_lines;
    bool m_caseSensitive = false;
};

} // namespace talvo
