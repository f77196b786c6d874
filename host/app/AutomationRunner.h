#pragma once

#include "ScriptStep.h"
#include "Transcript.h"

#include "vcl/UiObserver.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <memory>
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
    // Faults on purpose, the checks after them, and random runs.
    void startRandomActions(const QString& seed, const QString& steps, const QString& replay);
    void expectTold();
    void dumpTables(const QStringList& args, bool compare);
    void saveStatements(const QString& file);

    HostApp& m_host;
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
    int m_messageBoxes = 0;
    int m_messageBoxesAtFault = 0;
    std::unique_ptr<talvo::db::StatementTrace> m_statements;
    std::unique_ptr<talvo::host::RandomActions> m_random;
};
