#pragma once

#include "core/PrivateFile.h"

#include <QString>
#include <QStringList>

namespace talvo::host {

// The record of an automation run: every step, window shown and closed, message box and input prompt, one
// line each, written through to the file as it happens (a crash still leaves what came before it).
class Transcript {
public:
    Transcript() = default;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // Starts writing to `path` (truncated), a file only its owner may read; throws talvo::Exception when
    // it cannot be opened or is refused (a symbolic link, a file of someone else's).
    void open(const QString& path);

    void step(int line, const QString& description);
    // A step with when it began, e.g. "step 12 [1234.5 ms, 57 round trips]: click ...".
    void step(int line, const QString& description, const QString& stamp);
    void windowShown(const QString& objectName, const QString& className, const QString& caption, bool modal);
    void windowClosed(const QString& objectName);
    void messageBox(const QString& icon, const QString& caption, const QString& text,
                    const QStringList& buttons, const QString& answer);
    void prompt(const QString& caption, const QString& label, const QString& answer);
    void note(const QString& text);
    void failure(int line, const QString& reason);

    const QStringList& lines() const { return m_lines; }

    // A text on one line: line breaks and quotes escaped, quoted.
    static QString quote(const QString& text);

private:
    void write(const QString& line);

    PrivateFile m_file;
    QStringList m_lines;
};

} // namespace talvo::host
