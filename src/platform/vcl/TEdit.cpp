/*
 * Switches between normal and password echo; only a null character means normal.
 */
#include "vcl/TEdit.h"

#include <QLineEdit>

namespace talvo::vcl {

void TEdit::setPasswordChar(QChar ch) {
    lineEdit()->setEchoMode(ch.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

} // namespace talvo::vcl
