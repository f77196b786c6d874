// Feeds one statement per input to the dialect layer: the translation, then the run on the host database
// with its demo rows. A statement may fail with a database error; anything else (a sanitizer report, an
// uncaught exception, a hang) is a fault.
#include "db/Connection.h"
#include "ConnectionPrivate.h"
#include "db/Cursor.h"
#include "db/EDatabaseError.h"
#include "db/SqlTranslator.h"
#include "host/db/HostDatabase.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

using namespace talvo;

namespace {

// Steps of the engine one statement may take: a recursive query may run for ever, as it would on the
// server, and that is no fault of the layer.
constexpr int stepBudget = 2000;

int stopRunaway(void* counter) {
    return ++*static_cast<int*>(counter) > stepBudget ? 1 : 0;
}

struct Session {
    std::unique_ptr<db::Connection> connection = hostdb::openMemoryDatabase(true);
    int progress = 0;

    Session() {
        sqlite3* handle = connection->d().db;
        sqlite3_progress_handler(handle, 1000, stopRunaway, &progress);
        // Keep single values small so that the fuzzer stays fast; the layer's own limits lie below.
        sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 20);
    }

    void run(const QString& sql) {
        progress = 0;
        std::shared_ptr<const db::TranslatedStatement> statement;
        try {
            statement = db::SqlTranslator::translate(sql);
        } catch (const Exception&) {
            return;
        }
        // The session's data stays as it is: every statement that may write runs in a transaction that
        // is undone (other queries change no more than sequences and session values).
        if (statement->kind == db::TranslatedStatement::Commit ||
            statement->kind == db::TranslatedStatement::Rollback)
            return;
        db::BoundParams params;
        for (qsizetype i = 0; i < statement->paramNames.size(); ++i)
            params.append({statement->paramNames[i], i % 2 ? Variant(QStringLiteral("Texto %1").arg(i))
                                                           : Variant(static_cast<double>(i + 1))});
        static const QRegularExpression writes(QStringLiteral("\\b(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        try {
            if (statement->kind != db::TranslatedStatement::Query ||
                writes.match(statement->pieces.value(0)).hasMatch())
                connection->begin();
            if (statement->kind == db::TranslatedStatement::Query) {
                auto cursor = connection->query(sql, params);
                for (int row = 0; row < 20 && cursor->next(); ++row)
                    for (int column = 0; column < cursor->columnCount(); ++column)
                        cursor->value(column);
            } else {
                connection->execute(sql, params);
            }
        } catch (const Exception&) {
        }
        if (connection->inTransaction()) connection->rollback();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "talvo-sql-fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Session session;
    session.run(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
