// talvo-host: the reference host of the Talvo plug-in, and the runner of its automation scripts.
#include "AutomationRunner.h"
#include "HostApp.h"
#include "ScriptStep.h"
#include "TF_Host.h"
#include "Transcript.h"

#include "db/StatementTrace.h"
#include "vcl/Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The host's own options, with a value and without one.
const char* const kValueOptions[] = {"db", "param", "plugin", "script", "transcript", "sql-trace"};
// Both lists must match the options main() gives the parser. An option missing here stays in argv,
// and if Qt does not take it either, main() refuses it as unknown.
const char* const kFlagOptions[] = {"no-params", "help"};

// Accepts "--name" and "--name=value". The length up to the '=' must match too: "--db=a.db"
// compares the two characters "db", while "--par" does not pass for "param". withValue is set only
// on a match.
bool named(const char* arg, const char* const* names, std::size_t count, bool& withValue) {
    if (std::strncmp(arg, "--", 2) != 0) return false;
    const char* name = arg + 2;
    const char* eq = std::strchr(name, '=');
    const std::size_t length = eq ? std::size_t(eq - name) : std::strlen(name);
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strlen(names[i]) == length && std::strncmp(name, names[i], length) == 0) {
            withValue = eq != nullptr;
            return true;
        }
    }
    return false;
}

// Takes the host's options out of the command line before Qt reads it: Qt has options of its own
// (-plugin among them) that would otherwise swallow ours. The rest stays for Qt.
QStringList takeHostArguments(int& argc, char** argv) {
    QStringList own{QString::fromLocal8Bit(argv[0])};
    int kept = 1;
    // For "host --db a.db -style fusion --no-params", own becomes host, --db, a.db, --no-params,
    // and argv keeps host, -style, fusion. The program name goes to both, since both parsers skip
    // the first entry.
    for (int i = 1; i < argc; ++i) {
        bool inline_ = false;
        const char* arg = argv[i];
        if (named(arg, kValueOptions, std::size(kValueOptions), inline_)) {
            own << QString::fromLocal8Bit(arg);
            // The next word is the value whatever it looks like, even with a leading dash. At the
            // end of the line nothing is added, and the parser later reports the missing value.
            if (!inline_ && i + 1 < argc) own << QString::fromLocal8Bit(argv[++i]);
        } else if (named(arg, kFlagOptions, std::size(kFlagOptions), inline_) ||
                   std::strcmp(arg, "-h") == 0) {
            own << QString::fromLocal8Bit(arg);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // argv must end in a null pointer. kept never exceeds the old argc, so this stays inside the
    // array.
    argv[argc] = nullptr;
    return own;
}

// Start-up failures go to the user in a message box as well as to the terminal.
void startupFailure(const QString& text) {
    std::fprintf(stderr, "talvo-host: %s\n", qPrintable(text));
    talvo::vcl::MessageDlg(text, talvo::vcl::TMsgDlgType::mtError, {talvo::vcl::TMsgDlgBtn::mbOK},
                           QStringLiteral("talvo-host"));
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is built, because its constructor reads argc and argv.
    const QStringList hostArguments = takeHostArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talvo-host"));
    QApplication::setOrganizationName(QStringLiteral("talvo"));
    HostApp::useNationalSettings();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference host of the Talvo plug-in."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("Host database file; it must exist (default: %1, created with the demo data on "
                       "first use).")
            .arg(HostApp::defaultDatabasePath()),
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
    // What Qt left of the rest is no option of Qt's nor ours.
    const QStringList rest = QApplication::arguments().mid(1);
    if (!rest.isEmpty()) {
        std::fprintf(stderr, "talvo-host: unknown argument \"%s\" (see --help)\n", qPrintable(rest.first()));
        return 2;
    }
    // process() ends the program itself after --help or on an option it cannot accept, so nothing
    // below runs in those cases.
    parser.process(hostArguments);

    HostApp::Options options;
    // Only the default database may be created; a file named with --db has to exist.
    options.createDemoDatabase = !parser.isSet(dbOption);
    // A script runs unattended, and an offscreen run shows nobody the question: they fail as they would.
    options.askPassword = !parser.isSet(scriptOption) &&
                          QGuiApplication::platformName() != QLatin1String("offscreen") &&
                          QGuiApplication::platformName() != QLatin1String("minimal");
    options.databasePath = parser.isSet(dbOption) ? parser.value(dbOption) : HostApp::defaultDatabasePath();
    options.pluginPath =
        parser.isSet(pluginOption) ? parser.value(pluginOption) : HostApp::defaultPluginPath();
    // --no-params wins over --param, and given parameters replace the defaults instead of adding
    // to them: with only "--param LANGUAGE=2", DEFAULT COMPANY=1 is not written.
    options.params = parser.isSet(noParamsOption) ? QStringList()
                     : parser.isSet(paramOption)
                         ? parser.values(paramOption)
                         : QStringList{QStringLiteral("LANGUAGE=1"), QStringLiteral("DEFAULT COMPANY=1")};
    for (const QString& p : options.params) {
        // The name must not be empty but the value may be: "=1" is refused, "LANGUAGE=" passes.
        if (!p.contains(QLatin1Char('=')) || p.startsWith(QLatin1Char('='))) {
            std::fprintf(stderr, "talvo-host: --param takes NAME=VALUE, got \"%s\"\n", qPrintable(p));
            return 2;
        }
    }
    try {
        // Set before the host exists, so that statements sent while it starts can be traced too.
        if (parser.isSet(traceOption)) talvo::db::setTraceFile(parser.value(traceOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvo-host: --sql-trace: %s\n", e.what());
        return 2;
    }

    // The script is read before the transcript is opened and the host created, so a script with an
    // error leaves an earlier transcript untruncated and starts no host. Errors in the command
    // line or the script end with code 2, a failed start with 1.
    std::vector<talvo::host::ScriptStep> steps;
    if (parser.isSet(scriptOption)) {
        try {
            steps =
                talvo::host::ScriptParser::parseFile(parser.value(scriptOption), AutomationRunner::syntaxOf);
        } catch (const talvo::host::ScriptError& e) {
            std::fprintf(stderr, "talvo-host: %s: %s\n", qPrintable(parser.value(scriptOption)), e.what());
            return 2;
        }
    }

    talvo::host::Transcript transcript;
    try {
        if (parser.isSet(transcriptOption)) transcript.open(parser.value(transcriptOption));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvo-host: --transcript: %s\n", e.what());
        return 2;
    }

    // Declared after the transcript and before the runner: destruction goes in reverse, so the
    // runner goes first and the host and transcript it was given outlive it, on the early returns
    // as well.
    HostApp host(options);
    std::unique_ptr<AutomationRunner> runner;
    if (parser.isSet(scriptOption))
        runner = std::make_unique<AutomationRunner>(host, std::move(steps), transcript);
    try {
        host.start();
    } catch (const std::exception& e) {
        startupFailure(HostApp::startupFailureText(options.databasePath, e));
        return 1;
    }
    // The runner was created before host.start() and can already hold a failure by now; then the
    // main window is not shown and no step is started.
    if (runner && runner->exitCode() != 0) return runner->exitCode();
    host.mainWindow()->Show();
    if (runner) runner->start();
    const int code = app.exec();
    host.shutdown();
    // Called after the shutdown and before the exit code is read, so a failure noted in either
    // call still counts. With a script the runner's code replaces that of the event loop.
    if (runner) runner->hostEnded();
    return runner ? runner->exitCode() : code;
}
