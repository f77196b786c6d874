#pragma once

#include "ScriptStep.h"
#include "Transcript.h"

#include "db/Connection.h"
#include "vcl/UiObserver.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <memory>
#include <random>
#include <span>
#include <vector>

class HostApp;

namespace talvo::db {
class StatementTrace;
}
namespace talvo::host {
class RandomActions;
}

// Runs an automation script against the host's real windows. Every step starts from the event loop, so a
// step that opens a modal window, a message box or a preview returns only when it closes, while the next
// steps run inside that window's loop. Message boxes and input prompts are answered from the queue that
// `answer` and `prompt` fill; one that nothing answers fails the script.
class AutomationRunner : public QObject, public talvo::vcl::UiObserver {
    Q_OBJECT
public:
    AutomationRunner(HostApp& host, std::vector<talvo::host::ScriptStep> steps,
                     talvo::host::Transcript& transcript);
    ~AutomationRunner() override;

    // Starts the first step from the event loop; the application's loop ends with the exit code.
    void start();
    int exitCode() const { return m_exitCode; }
    // The event loop has ended and the host has stopped: a host its user closed says so, with whether
    // the plug-in is still loaded, and runs no more steps.
    void hostEnded();

    // UiObserver
    void windowShown(QWidget* window) override;
    void windowClosed(QWidget* window) override;
    std::optional<talvo::vcl::TModalResult>
    answerMessageBox(const talvo::vcl::MessageBoxRequest& request) override;
    std::optional<talvo::vcl::InputAnswer> answerInput(const talvo::vcl::InputRequest& request) override;

    // Finds a window by objectName and then each child by objectName, separated by dots.
    static QObject* resolve(const QString& path);

    // The syntax of a step the runner knows (nullptr for none): what scripts are parsed against.
    static const talvo::host::StepSyntax* syntaxOf(const QString& verb);

private:
    struct Step;
    static std::span<const Step> steps();
    static const Step* find(const QString& verb);

    void tick();
    void run(const talvo::host::ScriptStep& step);
    // The next step of a random run under way; false once there is none to run now.
    bool tickRandom();
    void execute(const talvo::host::ScriptStep& step);
    void fail(int line, const QString& reason);
    void finish();
    bool modalOpen() const;
    static QList<QPointer<QWidget>> openModalWindows();

    void expect(QObject* target, const QString& property, const QString& value);
    // Selects the control's whole text and types `text` over it, one key at a time.
    void typeText(QObject* target, const QString& text);
    // Types `text` one key at a time where the cursor stands, over what is selected.
    void typeKeys(QObject* target, const QString& text);
    // Presses the keys in turn, each sent where the keyboard sends it (the focused widget).
    void pressKeys(QObject* target, const QStringList& keys);
    void choose(QObject* target, const QString& item);
    void dump(QObject* target, const QString& file);
    void closeWindow(QObject* target);
    // Where the script's own statements run: the administrator's session of TALVO_ADMIN_DB (a server's
    // desktops may not change what a test sets up), or else the host's.
    talvo::db::Connection& administrator();

    // Working sessions: loops for a time, think time, random picks and timed actions.
    void beginLoop(const QString& seconds);
    void endLoop();
    void pause(const QString& least, const QString& most);
    void pick(const QString& name, const QStringList& choices);
    // The step's arguments with ${NAME} replaced by what `pick` chose and ${iteration} by the loop's round.
    QStringList substituted(const QStringList& args) const;
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1e6; }
    // A step begins: a timed action started by the step before it ends here.
    void stepBegins();
    // Faults on purpose, the checks after them, and random runs.
    void startRandomActions(const QString& seed, const QString& steps, const QString& replay);
    void expectTold();
    void dumpTables(const QStringList& args, bool compare);
    void saveStatements(const QString& file);

    HostApp& m_host;
    std::unique_ptr<talvo::db::Connection> m_administrator;
    std::vector<talvo::host::ScriptStep> m_steps;
    talvo::host::Transcript& m_transcript;
    size_t m_next = 0;
    int m_depth = 0;
    // The modal windows already open when each running step began, innermost step last.
    std::vector<QList<QPointer<QWidget>>> m_modalAtStep;
    int m_currentLine = 0;
    bool m_done = false;
    int m_exitCode = 0;
    std::deque<QString> m_answers;
    std::deque<std::optional<QString>> m_prompts;
    QString m_lastMessage;

    struct Loop {
        size_t first;   // the first step inside the loop
        qint64 untilMs; // rounds start until this time (of m_clock)
        int iteration = 1;
    };
    std::vector<Loop> m_loops;
    QElapsedTimer m_clock;
    bool m_stamped = false; // step lines carry their time and round trips
    std::mt19937 m_random{1};
    QHash<QString, QString> m_picked;
    QString m_timedLabel;   // `timed LABEL`: the next step is the action
    QString m_runningLabel; // the action now running, and when it began
    double m_runningSince = 0;
    qint64 m_runningTrips = 0;
    int m_messageBoxes = 0;
    int m_messageBoxesAtFault = 0;
    std::unique_ptr<talvo::db::StatementTrace> m_statements;
    std::unique_ptr<talvo::host::RandomActions> m_randomActions;
};
