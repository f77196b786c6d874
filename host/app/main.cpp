// talvo-host: the reference host of the Talvo plug-in, and the runner of its automation scripts.
#include "AutomationRunner.h"
#include "HostApp.h"
#include "ScriptStep.h"
#include "TF_Host.h"
#include "Transcript.h"

#include "db/StatementTrace.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talvo-host"));
    QApplication::setOrganizationName(QStringLiteral("talvo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference host of the Talvo plug-in."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("Host database file (default: %1).").arg(HostApp::defaultDatabasePath()),
        QStringLiteral("FILE"));
    const QCommandLineOption paramOption(QStringLiteral("param"),
                                         QStringLiteral("Session parameter written before each DBSync "
                                                        "(default: LANGUAGE=1 and DEFAULT COMPANY=1)."),
                                         QStringLiteral("NAME=VALUE"));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"), QStringLiteral("The plug-in module."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption scriptOption(
        QStringLiteral("script"), QStringLiteral("Automation script to run."), QStringLiteral("FILE"));
    const QCommandLineOption transcriptOption(QStringLiteral("transcript"),
                                              QStringLiteral("Where the automation transcript goes."),
                                              QStringLiteral("FILE"));
    const QCommandLineOption traceOption(
        QStringLiteral("sql-trace"), QStringLiteral("Append every statement sent to the database to FILE."),
        QStringLiteral("FILE"));
    const QCommandLineOption noParamsOption(QStringLiteral("no-params"),
                                            QStringLiteral("Write no session parameters at all."));
    parser.addOptions(
        {dbOption, paramOption, noParamsOption, pluginOption, scriptOption, transcriptOption, traceOption});
    parser.process(app);

    HostApp::Options options;
    options.databasePath = parser.isSet(dbOption) ? parser.value(dbOption) : HostApp::defaultDatabasePath();
    options.pluginPath =
        parser.isSet(pluginOption) ? parser.value(pluginOption) : HostApp::defaultPluginPath();
    options.params = parser.isSet(noParamsOption) ? QStringList()
                     : parser.isSet(paramOption)
                         ? parser.values(paramOption)
                         : QStringList{QStringLiteral("LANGUAGE=1"), QStringLiteral("DEFAULT COMPANY=1")};
    for (const QString& p : options.params) {
        if (!p.contains(QLatin1Char('=')) || p.startsWith(QLatin1Char('='))) {
            std::fprintf(stderr, "talvo-host: --param takes NAME=VALUE, got \"%s\"\n", qPrintable(p));
            return 2;
        }
    }
    if (parser.isSet(traceOption)) talvo::db::setTraceFile(parser.value(traceOption));

    std::vector<talvo::host::ScriptStep> steps;
    if (parser.isSet(scriptOption)) {
        try {
            steps = talvo::host::ScriptParser::parseFile(parser.value(scriptOption));
        } catch (const talvo::host::ScriptError& e) {
            std::fprintf(stderr, "talvo-host: %s: %s\n", qPrintable(parser.value(scriptOption)), e.what());
            return 2;
        }
    }

    talvo::host::Transcript transcript;
    try {
        if (parser.isSet(transcriptOption)) transcript.open(parser.value(transcriptOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvo-host: %s\n", e.what());
        return 2;
    }

    HostApp host(options);
    std::unique_ptr<AutomationRunner> runner;
    if (parser.isSet(scriptOption))
        runner = std::make_unique<AutomationRunner>(host, std::move(steps), transcript);
    try {
        host.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvo-host: cannot open the host database %s: %s\n",
                     qPrintable(options.databasePath), e.what());
        return 1;
    }
    if (runner && runner->exitCode() != 0) return runner->exitCode();
    host.mainWindow()->Show();
    if (runner) runner->start();
    const int code = app.exec();
    host.stop();
    return runner ? runner->exitCode() : code;
}
