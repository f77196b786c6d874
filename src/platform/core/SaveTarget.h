#pragma once

#include <QString>

namespace talvo {

// The file a save dialog's answer names: the name as chosen, with the chosen type's extension added
// when it has none. The dialog asked about replacing the name as typed ("guia"); the file written is
// then another one ("guia.pdf"), which it never asked about.
class SaveTarget {
public:
    // `chosen` as the dialog returned it; `extension` without its dot ("pdf").
    SaveTarget(const QString& chosen, const QString& extension);

    const QString& path() const { return m_path; }
    // Whether writing would replace a file the dialog did not ask about: ask before writing.
    bool replacesUnasked() const { return m_replacesUnasked; }
    // The question to ask then.
    QString question() const;

private:
    QString m_path;
    bool m_replacesUnasked = false;
};

} // namespace talvo
