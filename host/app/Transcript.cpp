/*
 * Formats each event of an automation run as a line of text and passes it to write(), the single
 * place where lines are stored and sent to the file. Texts that may hold line breaks, such as
 * captions and messages, go through quote() first.
 */
#include "Transcript.h"

namespace talvo::host {

void Transcript::open(const QString& path) {
    // Lines recorded before this call stay in lines() but are not copied to the file.
    m_file = PrivateFile(path, PrivateFile::Mode::Truncate);
}

QString Transcript::quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        // The backslash is escaped as well, so a typed backslash followed by n stays distinct from
        // a real line break. These are the same five escapes the script language reads inside
        // double quotes.
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

void Transcript::step(int line, const QString& description) {
    write(QStringLiteral("step %1: %2").arg(line).arg(description));
}

void Transcript::step(int line, const QString& description, const QString& stamp) {
    // The two-argument form of arg() fills both places in one pass, so a "%3" inside the stamp is
    // not taken for the description's place.
    write(QStringLiteral("step %1 [%2]: %3").arg(line).arg(stamp, description));
}

void Transcript::windowShown(const QString& objectName, const QString& className, const QString& caption,
                             bool modal) {
    write(QStringLiteral("window shown: %1 (%2) %3%4")
              .arg(objectName, className, quote(caption), modal ? QStringLiteral(" modal") : QString()));
}

void Transcript::windowClosed(const QString& objectName) {
    write(QStringLiteral("window closed: %1").arg(objectName));
}

void Transcript::messageBox(const QString& icon, const QString& caption, const QString& text,
                            const QStringList& buttons, const QString& answer) {
    write(QStringLiteral("message box: icon=%1 caption=%2 text=%3 buttons=%4 answer=%5")
              .arg(icon, quote(caption), quote(text), buttons.join(QLatin1Char(',')), answer));
}

void Transcript::prompt(const QString& caption, const QString& label, const QString& answer) {
    write(QStringLiteral("input prompt: caption=%1 text=%2 answer=%3")
              .arg(quote(caption), quote(label), answer));
}

// The text is written as it stands, so the caller must keep it to one line.
void Transcript::note(const QString& text) {
    write(text);
}

void Transcript::failure(int line, const QString& reason) {
    write(QStringLiteral("FAILED at line %1: %2").arg(line).arg(reason));
}

void Transcript::write(const QString& line) {
    // Memory comes first, so lines() has the line even if writing to the file fails.
    m_lines << line;
    m_file.write(line.toUtf8() + '\n');
}

} // namespace talvo::host
