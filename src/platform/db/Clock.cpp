/*
 * Reads the machine clock, shifts it by an offset in seconds that the whole process shares, and
 * drops the milliseconds.
 */
#include "db/Clock.h"

#include <atomic>

namespace talvo::db {

namespace {
std::atomic<qint64> g_offset{0};
}

void setClockOffset(qint64 seconds) {
    g_offset = seconds;
}

qint64 clockOffset() {
    return g_offset;
}

QDateTime sysdate() {
    QDateTime now = QDateTime::currentDateTime().addSecs(g_offset);
    const QTime t = now.time();
    now.setTime(QTime(t.hour(), t.minute(), t.second()));
    return now;
}

} // namespace talvo::db
