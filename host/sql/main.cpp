// talvo-sql --db FILE|postgresql://... [--trace FILE] ["statement"]
// talvo-sql --init FILE|postgresql://...
// talvo-sql --db FILE|postgresql://... --check-types
//
// Runs statements of the host's dialect against a host database, as the database's own command-line
// tool would: the statement given, or the statements read from standard input, each ended by a line
// holding only "/", in order on one connection, stopping at the first failure.
#include "core/Exception.h"
#include "db/Connection.h"
#include "db/StatementTrace.h"
#include "host/db/HostDatabase.h"
#include "host/db/StoredTypes.h"
#include "host/sql/SqlRunner.h"
#include "host/sql/StatementReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// Exit status when the database file is missing, a statement or the connection fails, or
// --check-types finds something to list; bad arguments give kUsage instead.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "Uso: talvo-sql --db ARQUIVO [--trace ARQUIVO] [--local-numbers] [\"comando\"]\n"
    "     talvo-sql --init ARQUIVO|postgresql://...\n"
    "     talvo-sql --db ARQUIVO --check-types\n"
    "Sem comando, lê os comandos da entrada padrão, cada um terminado por uma "
    "linha contendo apenas \"/\".\n"
    "--local-numbers escreve os números com o separador decimal do usuário (o do sistema; a "
    "vírgula quando o sistema não define nenhum).\n"
    "--check-types lista as colunas numéricas ou de data que guardam valores de outro tipo.\n";

struct Options {
    QString db;
    QString init;
    QString trace;
    QString statement;
    // Kept apart from the text so that an empty statement argument still counts as given and
    // standard input is not read.
    bool hasStatement = false;
    bool localNumbers = false;
    bool checkTypes = false;
};

// Fills the options from left to right and returns false for an unknown option, a missing value, a
// second statement or a combination the modes do not allow. A repeated option keeps its last
// value.
bool parse(const QStringList& args, Options& options) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Advances the loop's own index past the value, so the value is not read again as an
        // argument. It is taken as it stands: in "--db --trace" the database becomes "--trace".
        auto value = [&](QString& target) {
            if (i + 1 >= args.size()) return false;
            target = args[++i];
            return true;
        };
        if (arg == QLatin1String("--db")) {
            if (!value(options.db)) return false;
        } else if (arg == QLatin1String("--init")) {
            if (!value(options.init)) return false;
        } else if (arg == QLatin1String("--trace")) {
            if (!value(options.trace)) return false;
        } else if (arg == QLatin1String("--local-numbers")) {
            options.localNumbers = true;
        } else if (arg == QLatin1String("--check-types")) {
            options.checkTypes = true;
        } else if (arg.startsWith(QLatin1String("--")) || options.hasStatement) {
            return false;
        } else {
            options.statement = arg;
            options.hasStatement = true;
        }
    }
    // The modes exclude each other: --init carries its own address and takes no --db, statement or
    // --check-types, while --check-types needs --db and takes no statement. --trace and
    // --local-numbers are accepted with either.
    if (!options.init.isEmpty()) return options.db.isEmpty() && !options.hasStatement && !options.checkTypes;
    if (options.checkTypes) return !options.db.isEmpty() && !options.hasStatement;
    return !options.db.isEmpty();
}

// Reads up to the end of the input before the first statement runs. Input that cannot be opened
// gives an empty text, which splits into no statements.
QString readStandardInput() {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(in.readAll());
}

int runStatements(const Options& options, QTextStream& out, QTextStream& err) {
    // Opening a missing file would create an empty database: refuse it, as a typo is the likely cause.
    if (!talvo::db::Connection::isServerAddress(options.db) && !QFileInfo(options.db).isFile()) {
        err << "Banco de dados não encontrado: " << talvo::db::Connection::displayAddress(options.db) << '\n';
        return kFailed;
    }
    auto connection = talvo::db::Connection::open(options.db);
    if (options.checkTypes) {
        const QStringList wrong = talvo::hostdb::StoredTypes::mismatches(*connection);
        for (const QString& line : wrong)
            out << line << '\n';
        // Found mismatches make the exit status non-zero, so a script can test the result without
        // reading the list.
        return wrong.isEmpty() ? 0 : kFailed;
    }
    talvo::hostsql::SqlRunner runner(*connection, out);
    if (options.localNumbers) runner.setNationalNumbers(talvo::FormatSettings::fromLocale());
    // A statement from the command line is run whole, without being split at "/" lines.
    const QStringList statements = options.hasStatement
                                       ? QStringList{options.statement}
                                       : talvo::hostsql::StatementReader::split(readStandardInput());
    for (const QString& statement : statements) {
        // Caught here rather than in main so that the results already written can be flushed
        // first.
        try {
            runner.run(statement);
        } catch (const talvo::Exception& e) {
            // Both streams are buffered: without this flush the error could appear ahead of the
            // rows of the statements that ran before it.
            out.flush();
            err << e.message() << '\n';
            return kFailed;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    Options options;
    if (!parse(app.arguments(), options)) {
        err << kUsageText;
        return kUsage;
    }
    try {
        talvo::hostdb::registerRoutines();
        // Set before either branch opens a database, so the trace file is in place for --init as
        // well as for statements.
        if (!options.trace.isEmpty()) talvo::db::setTraceFile(options.trace);
        if (!options.init.isEmpty()) {
            if (talvo::db::Connection::isServerAddress(options.init)) {
                talvo::hostdb::initDemoDatabaseOnServer(options.init);
                // The address may carry a password: it is not shown.
                out << "Banco de demonstração criado em "
                    << talvo::db::Connection::displayAddress(options.init) << '\n';
            } else {
                talvo::hostdb::initDemoDatabaseFile(options.init);
                out << "Banco de demonstração criado em " << options.init << '\n';
            }
            return 0;
        }
        return runStatements(options, out, err);
    } catch (const talvo::Exception& e) {
        // Reached by failures of the setup, of --init, of opening the connection and of the type
        // check; a failing statement is reported in runStatements.
        err << e.message() << '\n';
        return kFailed;
    }
}
