/*
 * Generates a random user session one step at a time from the windows open at that moment. next()
 * looks up the front window, actionOn() sorts its usable children into groups and draws a weighted
 * action, and make() records the step before returning it. answer() and prompt() draw from the
 * same generator, so a seed repeats a run only while windows and boxes come up in the same order.
 * Once the step budget is used, closing() takes over until no library window is left.
 */
#include "RandomActions.h"

#include "core/AtomicFile.h"
#include "vcl/TDBGrid.h"
#include "vcl/TDBGridColumn.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <stdexcept>

namespace talvo::host {

namespace {

// What users type into edits: numbers the way they are typed here and elsewhere, and what does not
// belong in a number field at all.
const char* const kValues[] = {
    "1",         "10",  "2,5",  "2.5",   "1.234,56", "1,234.56",
    "0",         "-1",  "-0,5", "0,001", "100",      "999999999999999",
    "1e308",     "",    "abc",  "12a",   "Ação é ô", "O'Brien",
    "\"aspas\"", "50%", "  7 ", "3",     "05",       "014",
};

const char* const kKeys[] = {"F3", "Insert", "Enter", "Escape", "Ctrl+S", "Down", "Tab", "Delete"};

const char* const kEntryPoint = "ex_tipo_comissao";

bool libraryWindow(const QWidget* w) {
    // Steps address a window by its object name, so one without a name cannot be driven.
    if (!w->isVisible() || w->objectName().isEmpty()) return false;
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return false;
    // The host's own windows are not what this run drives.
    return w->objectName() != QLatin1String("F_Host") && w->objectName() != QLatin1String("F_Fretes_CTRC");
}

// Children the runner reaches by "WINDOW.NAME": named, shown, enabled, and the first of their name.
QList<QWidget*> reachable(QWidget* window) {
    QList<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Qt gives its internal helper widgets names that start with "qt_", such as a scroll
        // area's viewport.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        if (!w->isVisible() || !w->isEnabled()) continue;
        // A path holds only names, so a widget that is not the first match could not be told apart
        // from the one before it. The search covers QObject, so a non-widget of the same name
        // found first also rules the widget out.
        if (window->findChild<QObject*>(name) != w) continue;
        found << w;
    }
    return found;
}

bool editable(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    return false;
}

bool grid(QWidget* w) {
    return qobject_cast<vcl::TDBGrid*>(w) || qobject_cast<vcl::TcxGridDBTableView*>(w);
}

// The titles a user can click: a grid showing its titles, with rows to scroll them into view.
QStringList columnFields(QWidget* w) {
    QStringList fields;
    auto* table = qobject_cast<QTableView*>(w);
    if (!table || !table->horizontalHeader()->isVisible() || !table->model() ||
        table->model()->rowCount() == 0)
        return fields;
    if (auto* g = qobject_cast<vcl::TDBGrid*>(w)) {
        for (int i = 0; i < g->Columns()->Count(); ++i)
            if (g->Columns()->Items(i)->Visible()) fields << g->Columns()->Items(i)->FieldName();
    } else if (auto* view = qobject_cast<vcl::TcxGridDBTableView*>(w)) {
        for (int i = 0; i < view->ColumnCount(); ++i)
            if (view->Columns(i)->Visible()) fields << view->Columns(i)->FieldName();
    }
    // Columns bound to no field have nothing to name them by in a step.
    fields.removeAll(QString());
    return fields;
}

QStringList shownPages(QTabWidget* pages) {
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i) && pages->isTabEnabled(i)) captions << pages->tabText(i);
    return captions;
}

// Quotes a word so that ScriptParser::split() reads it back as one argument; an empty word becomes
// a pair of quotes instead of vanishing.
QString scriptWord(const QString& word) {
    if (!word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("[\\s\"#\\\\]")))) return word;
    QString quoted = word;
    // Backslashes are doubled first; the other way round, the ones added before quotes would be
    // doubled too.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Writes the replay at once with only its heading, so a file left by an earlier run is replaced
// before the first step.
RandomActions::RandomActions(quint32 seed, int steps, int line, QString replayFile)
    : m_seed(seed), m_steps(steps), m_line(line), m_replayFile(std::move(replayFile)), m_random(seed) {
    writeReplay();
}

// Returns 0 to count - 1. For a count of 1 or less it returns 0 without drawing a number, so
// callers that index a list must make sure it is not empty.
int RandomActions::pick(int count) {
    return count <= 1 ? 0 : int(m_random.bounded(count));
}

QWidget* RandomActions::frontWindow() {
    // A modal window comes first because it blocks input to the others.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && libraryWindow(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); active && libraryWindow(active)) return active;
    QWidget* last = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (libraryWindow(w)) last = w;
    return last;
}

// The returned step carries the plain arguments, while the recorded line has them quoted.
// Recording comes before the step runs, so a step that crashes the host is already in the replay.
ScriptStep RandomActions::make(const QString& verb, const QStringList& args) {
    ScriptStep step;
    step.line = m_line;
    step.verb = verb;
    step.args = args;
    QStringList words{verb};
    for (const QString& a : args)
        words << scriptWord(a);
    record(words.join(QLatin1Char(' ')));
    return step;
}

std::optional<ScriptStep> RandomActions::next() {
    QWidget* front = frontWindow();
    // Closing steps are not counted in m_done, which stays at the budget from here on.
    if (m_done >= m_steps) return closing(front);
    ++m_done;
    // With no library window open there is nothing to act on, so the step calls the entry point,
    // modal or modeless with even odds.
    if (!front)
        return make(QStringLiteral("call"), {QLatin1String(kEntryPoint),
                                             pick(2) ? QStringLiteral("modeless") : QStringLiteral("modal")});
    return actionOn(front);
}

std::optional<ScriptStep> RandomActions::closing(QWidget* front) {
    if (!front) return std::nullopt;
    // The limit covers the whole closing phase, not one window: after 40 close steps, a window
    // still open at the next call ends the run with an error.
    if (++m_closeAttempts > 40) {
        QStringList left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (libraryWindow(w)) left << w->objectName();
        throw std::runtime_error(QStringLiteral("windows left that the run cannot close: %1 (seed %2)")
                                     .arg(left.join(QStringLiteral(", ")))
                                     .arg(m_seed)
                                     .toStdString());
    }
    return make(QStringLiteral("close"), {front->objectName()});
}

ScriptStep RandomActions::actionOn(QWidget* window) {
    const QString name = window->objectName();
    // A file chooser would write wherever it points, outside the run's folder: the run cancels it.
    if (qobject_cast<QFileDialog*>(window)) return make(QStringLiteral("close"), {name});
    QList<QWidget*> buttons, edits, grids, combos, pageControls;
    for (QWidget* w : reachable(window)) {
        // The first matching test wins, so a widget lands in at most one group. Combos without
        // entries and page controls without a usable page are left out, as there would be nothing
        // to pick from them.
        if (qobject_cast<QAbstractButton*>(w))
            buttons << w;
        else if (editable(w))
            edits << w;
        else if (grid(w))
            grids << w;
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->count() > 0)
            combos << w;
        else if (auto* pages = qobject_cast<QTabWidget*>(w); pages && !shownPages(pages).isEmpty())
            pageControls << w;
    }
    const auto path = [&](QWidget* w) { return name + QLatin1Char('.') + w->objectName(); };
    // Weights: buttons and typing most, closing the window seldom.
    struct Choice {
        int weight;
        int kind;
    };
    // Only groups with members add a choice, so the picks in the switch below find a non-empty
    // list. Closing the window needs no child and is always among the choices.
    std::vector<Choice> choices;
    if (!buttons.isEmpty()) choices.push_back({30, 0});
    if (!edits.isEmpty()) choices.push_back({30, 1});
    if (!grids.isEmpty()) choices.push_back({14, 2});
    if (!edits.isEmpty() || !grids.isEmpty()) choices.push_back({12, 3});
    if (!pageControls.isEmpty()) choices.push_back({8, 4});
    if (!combos.isEmpty()) choices.push_back({4, 5});
    choices.push_back({2, 6});
    int total = 0;
    for (const Choice& c : choices)
        total += c.weight;
    // The roll walks down the weights. With buttons and grids but no edits the weights are 30, 14,
    // 12 and 2, total 58; a roll of 46 becomes 16, then 2, which is below 12 and selects kind 3, a
    // key press.
    int roll = pick(total);
    int kind = 6;
    for (const Choice& c : choices) {
        if (roll < c.weight) {
            kind = c.kind;
            break;
        }
        roll -= c.weight;
    }
    switch (kind) {
    case 0:
        return make(QStringLiteral("click"), {path(buttons[pick(int(buttons.size()))])});
    case 1: {
        const int values = int(std::size(kValues));
        // Braced lists are evaluated left to right, so the edit is drawn before the value.
        // Changing the order or number of draws changes what a given seed does.
        return make(QStringLiteral("type"),
                    {path(edits[pick(int(edits.size()))]), QString::fromUtf8(kValues[pick(values)])});
    }
    case 2: {
        QWidget* g = grids[pick(int(grids.size()))];
        const QStringList fields = columnFields(g);
        // One in four clicks a title, one in four double-clicks and two in four move by keys.
        // Without clickable titles the first case falls through, so double-clicks take two in
        // four.
        switch (pick(4)) {
        case 0:
            if (!fields.isEmpty())
                return make(QStringLiteral("click-title"), {path(g), fields[pick(int(fields.size()))]});
            [[fallthrough]];
        case 1:
            return make(QStringLiteral("dblclick"), {path(g)});
        default: {
            // Jumps to one end of the grid, then adds up to three moves, Down twice as likely as
            // Up, all sent as one step.
            QStringList keys{path(g), pick(2) ? QStringLiteral("Ctrl+Home") : QStringLiteral("Ctrl+End")};
            for (int i = pick(4); i > 0; --i)
                keys << (pick(3) ? QStringLiteral("Down") : QStringLiteral("Up"));
            return make(QStringLiteral("keys"), keys);
        }
        }
    }
    case 3: {
        // Either list may be empty here, but not both, since this kind is offered only when one
        // has members.
        QList<QWidget*> targets = edits + grids;
        return make(QStringLiteral("key"), {path(targets[pick(int(targets.size()))]),
                                            QLatin1String(kKeys[pick(int(std::size(kKeys)))])});
    }
    case 4: {
        auto* pages = qobject_cast<QTabWidget*>(pageControls[pick(int(pageControls.size()))]);
        const QStringList captions = shownPages(pages);
        return make(QStringLiteral("tab"), {path(pages), captions[pick(int(captions.size()))]});
    }
    case 5: {
        auto* combo = qobject_cast<QComboBox*>(combos[pick(int(combos.size()))]);
        return make(QStringLiteral("choose"), {path(combo), combo->itemText(pick(combo->count()))});
    }
    default:
        return make(QStringLiteral("close"), {name});
    }
}

QString RandomActions::answer(const QStringList& offered) {
    const QString chosen = offered.isEmpty() ? QStringLiteral("OK") : offered[pick(int(offered.size()))];
    // An answer given before the first step has no entry to belong to and is not recorded.
    if (!m_entries.empty()) m_entries.back().answers << QStringLiteral("answer ") + chosen;
    writeReplay();
    return chosen;
}

std::optional<QString> RandomActions::prompt() {
    std::optional<QString> value;
    // One prompt in three is cancelled. An empty text is a value of its own and is recorded as a
    // quoted empty word, distinct from prompt-cancel.
    if (pick(3)) value = QString::fromUtf8(kValues[pick(int(std::size(kValues)))]);
    if (!m_entries.empty())
        m_entries.back().answers << (value ? QStringLiteral("prompt ") + scriptWord(*value)
                                           : QStringLiteral("prompt-cancel"));
    writeReplay();
    return value;
}

void RandomActions::record(const QString& line) {
    m_entries.push_back({{}, line});
    writeReplay();
}

// Rewrites the whole file each time, because an answer that arrives during a step must go above
// that step's line, which is already written. An empty file name turns the replay off.
void RandomActions::writeReplay() const {
    if (m_replayFile.isEmpty()) return;
    QString text = QStringLiteral("# Replay of random-actions %1 %2: the steps it took, in order.\n")
                       .arg(m_seed)
                       .arg(m_steps);
    for (const Entry& e : m_entries) {
        for (const QString& a : e.answers)
            text += a + QLatin1Char('\n');
        text += e.step + QLatin1Char('\n');
    }
    AtomicFile::write(m_replayFile, text.toUtf8());
}

} // namespace talvo::host
