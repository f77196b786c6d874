#pragma once

#include <QDateTime>
#include <QtGlobal>

namespace talvo::db {

// SYSDATE is the machine clock plus a process-wide offset in whole seconds, so that the host and the
// tests can pretend the server's clock differs from the local one.
void setClockOffset(qint64 seconds);
qint64 clockOffset();

// The database's current date and time (local time, whole seconds).
QDateTime sysdate();

} // namespace talvo::db
