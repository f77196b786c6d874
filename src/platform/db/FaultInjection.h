#pragma once

#include <QString>

namespace talvo::db {

// A test hook: makes one chosen statement fail as the engine would, on either engine, so that tests
// and automation scripts can see what every write path does when any of its statements fails. Off
// unless armed; it fires once and disarms itself.
//
// The error is named by its code: "ORA-00001" (a unique key), "ORA-02292" (a child row), "ORA-00054"
// (a row another session holds), "ORA-01722" (an invalid number) or "lost" (the connection lost,
// ORA-03113). The failing statement is not sent to the database.
class FaultInjection {
public:
    // The Nth statement from now (1: the next one) fails.
    static void armNth(int n, const QString& error);
    // The first statement whose text holds `pattern` (a regular expression, any case) fails.
    static void armMatching(const QString& pattern, const QString& error);
    static void disarm();
    static bool armed();
    // Whether `error` names an error the hook can raise.
    static bool knows(const QString& error);

    // Called by the driver before each statement: throws the armed error when `sql` is the chosen one.
    static void check(const QString& sql);
};

} // namespace talvo::db
