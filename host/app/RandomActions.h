#pragma once

#include "ScriptStep.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace talvo::host {

// A seeded run of actions a user could take: each step is picked from the window in front (an enabled
// button, a page, a grid row or column title, a key, a value typed into an edit, a list entry, closing
// the window) and handed to the runner as an ordinary script step; message boxes and input prompts get
// random answers. After the given number of steps the windows are closed one by one. Every step and
// answer is written to a replay script as it happens, so a run that fails (or crashes) can be run again
// step by step without the generator.
class RandomActions {
public:
    RandomActions(quint32 seed, int steps, int line, QString replayFile);

    // The next step, or nothing once the steps are done and no window of the library is left. Throws
    // std::runtime_error when windows stay open that the run cannot close.
    std::optional<ScriptStep> next();
    // The answer to a message box offering these buttons, and to an input prompt (nothing: cancel). In
    // the replay it stands before the newest step: whatever step it arrives in, that one runs last.
    QString answer(const QStringList& offered);
    std::optional<QString> prompt();

    quint32 seed() const { return m_seed; }
    int stepsDone() const { return m_done; }
    const QString& replayFile() const { return m_replayFile; }

    // The window actions are picked from: the modal window, else the active or last shown window of the
    // library; nullptr when none is open.
    static QWidget* frontWindow();

private:
    struct Entry {
        QStringList answers; // answer and prompt steps queued before it
        QString step;
    };

    ScriptStep make(const QString& verb, const QStringList& args);
    std::optional<ScriptStep> closing(QWidget* front);
    ScriptStep actionOn(QWidget* window);
    void record(const QString& line);
    void writeReplay() const;
    int pick(int count);

    quint32 m_seed;
    int m_steps;
    int m_line; // of the step that started the run: its steps are shown at that line
    QString m_replayFile;
    QRandomGenerator m_random;
    int m_done = 0;
    int m_closeAttempts = 0;
    std::vector<Entry> m_entries;
};

} // namespace talvo::host
