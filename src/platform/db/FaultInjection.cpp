/*
 * Holds one plan for a simulated failure, shared by the whole process, and raises it from check,
 * which is given each statement's text. A plan is either a countdown or a pattern, and arming
 * replaces the earlier one. Plan and flag are changed together under planMutex, so they stay in
 * step.
 */
#include "db/FaultInjection.h"

#include "db/EDatabaseError.h"

#include <QMutex>
#include <QRegularExpression>

#include <atomic>

namespace talvo::db {

namespace {

struct Plan {
    int remaining = 0; // counts down to the failing statement; 0 with a pattern
    QRegularExpression pattern;
    QString message;
};

QMutex planMutex;
Plan plan;
// Read before every statement: the common case, nothing armed, takes no lock.
std::atomic<bool> armedFlag{false};

// An empty result means the name is unknown, which arm and knows rely on.
QString messageFor(const QString& error) {
    const QString code = error.trimmed().toUpper();
    if (code == QLatin1String("ORA-00001"))
        return QStringLiteral("ORA-00001: unique constraint (TALVO.FALHA_INJETADA) violated");
    if (code == QLatin1String("ORA-02292"))
        return QStringLiteral(
            "ORA-02292: integrity constraint (TALVO.FALHA_INJETADA) violated - child record found");
    if (code == QLatin1String("ORA-00054"))
        return QStringLiteral("ORA-00054: resource busy and acquire with NOWAIT specified");
    if (code == QLatin1String("ORA-01722")) return QStringLiteral("ORA-01722: invalid number");
    if (code == QLatin1String("LOST"))
        return QStringLiteral("ORA-03113: end-of-file on communication channel");
    return {};
}

void arm(Plan next, const QString& error) {
    // The name is resolved before the shared plan is touched, so an unknown one throws and leaves
    // the earlier plan in force.
    next.message = messageFor(error);
    if (next.message.isEmpty())
        throw EDatabaseError(QStringLiteral("Unknown error for the fault hook: %1").arg(error));
    QMutexLocker lock(&planMutex);
    plan = std::move(next);
    armedFlag = true;
}

} // namespace

void FaultInjection::armNth(int n, const QString& error) {
    if (n < 1) throw EDatabaseError(QStringLiteral("The fault hook counts statements from 1"));
    Plan next;
    next.remaining = n;
    arm(std::move(next), error);
}

void FaultInjection::armMatching(const QString& pattern, const QString& error) {
    Plan next;
    next.pattern = QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
    // An invalid expression matches nothing, so without this test the hook would be armed and
    // never fire.
    if (!next.pattern.isValid())
        throw EDatabaseError(QStringLiteral("Invalid pattern for the fault hook: %1").arg(pattern));
    arm(std::move(next), error);
}

void FaultInjection::disarm() {
    QMutexLocker lock(&planMutex);
    plan = Plan();
    armedFlag = false;
}

bool FaultInjection::armed() {
    return armedFlag;
}

bool FaultInjection::knows(const QString& error) {
    return !messageFor(error).isEmpty();
}

void FaultInjection::check(const QString& sql) {
    if (!armedFlag) return;
    QString message;
    {
        QMutexLocker lock(&planMutex);
        // After armNth(3) the count goes 2, 1, 0 and the third statement fires; with a count of 0
        // the pattern decides.
        const bool fires = plan.remaining > 0 ? --plan.remaining == 0 : plan.pattern.match(sql).hasMatch();
        if (!fires) return;
        message = plan.message;
        plan = Plan();
        armedFlag = false;
    }
    // Thrown after the inner block has released the mutex, with the plan already cleared.
    throw EDatabaseError(message);
}

} // namespace talvo::db
