/*
 * Converts between the edit's single text and a list of lines joined by "\n", and switches
 * wrapping on the inner plain text editor.
 */
#include "vcl/TMemo.h"

#include <QPlainTextEdit>

namespace talvo::vcl {

TMemo::TMemo(QWidget* parent) : TCustomEdit(Kind::MultiLine, parent) {}

QStringList TMemo::Lines() const {
    QString text = Text();
    // Splitting an empty string would give one empty line instead of none.
    if (text.isEmpty()) return {};
    // Only one break is dropped: "a\n\n" gives "a" and "".
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void TMemo::setLines(const QStringList& lines) {
    setText(lines.join(QLatin1Char('\n')));
}

void TMemo::setWordWrap(bool on) {
    plainEdit()->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

} // namespace talvo::vcl
