/*
 * Plays a script of user actions against the host's windows, one step per turn of the Qt event
 * loop, and writes a transcript of it. tick() takes the next step and run() queues the following
 * tick before it executes the step through its row in the steps() table, so a step that blocks in
 * a modal window's loop still lets later steps act on that window. m_next, m_depth and
 * m_modalAtStep are shared by these nested runs. Message boxes and input prompts arrive through
 * the UI observer calls and take the answers that earlier steps queued. A step reports trouble by
 * throwing; run() turns that into fail(), which ends the script with exit code 1.
 */
#include "AutomationRunner.h"

#include "GridDriver.h"
#include "HostApp.h"
#include "PreviewSaver.h"
#include "RandomActions.h"
#include "TF_Fretes_CTRC.h"
#include "TableDump.h"

#include "core/AtomicFile.h"
#include "core/Exception.h"
#include "db/Clock.h"
#include "db/Connection.h"
#include "db/FaultInjection.h"
#include "db/RoundTrips.h"
#include "db/StatementTrace.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "vcl/Dialogs.h"
#include "vcl/TApplication.h"
#include "vcl/TDBGrid.h"
#include "vcl/TForm.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TcxGrid.h"
#include "vcl/TcxGridDBTableView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace talvo;
using talvo::host::ScriptStep;

namespace {

// Leaves a step from any depth of helpers: run() catches the exception and reads what() back as
// UTF-8, the encoding toStdString() writes. Being noreturn, it lets callers use a checked pointer
// right after the test without an else branch.
[[noreturn]] void stepError(const QString& reason) {
    throw std::runtime_error(reason.toStdString());
}

// A picture of the widget, in the format its file name says.
void grabTo(QWidget* widget, const QString& file) {
    // The picture is encoded in memory first, so an image format Qt cannot write fails the step
    // before the file is touched.
    QByteArray image;
    QBuffer buffer(&image);
    buffer.open(QIODevice::WriteOnly);
    // The suffix in lower case is the format name: "Grid.PNG" gives "png". A name without a suffix
    // is written as PNG.
    const QByteArray format = QFileInfo(file).suffix().toLower().toLatin1();
    if (!widget->grab().save(&buffer, format.isEmpty() ? "png" : format.constData()))
        stepError(QStringLiteral("cannot write %1: no image format for it").arg(file));
    AtomicFile::write(file, image); // a failure fails the step
}

// mtCustom breaks out to the last return, which also covers a value outside the enumeration.
// Without a default label a compiler can warn when the enumeration gains a member.
QString iconName(vcl::TMsgDlgType type) {
    switch (type) {
    case vcl::TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case vcl::TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case vcl::TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case vcl::TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirmation");
    case vcl::TMsgDlgType::mtCustom:
        break;
    }
    return QStringLiteral("Custom");
}

// Ties a button to the word scripts and transcripts use for it and to the result the asking code
// receives. The table is read both ways: by button in buttonName(), by word in answerMessageBox(),
// so a new button needs a row here before a script can press it.
struct ButtonName {
    vcl::TMsgDlgBtn button;
    const char* name;
    vcl::TModalResult result;
};
constexpr ButtonName kButtons[] = {
    {vcl::TMsgDlgBtn::mbYes, "Yes", vcl::mrYes},
    {vcl::TMsgDlgBtn::mbNo, "No", vcl::mrNo},
    {vcl::TMsgDlgBtn::mbOK, "OK", vcl::mrOk},
    {vcl::TMsgDlgBtn::mbCancel, "Cancel", vcl::mrCancel},
    {vcl::TMsgDlgBtn::mbAbort, "Abort", vcl::mrAbort},
    {vcl::TMsgDlgBtn::mbRetry, "Retry", vcl::mrRetry},
    {vcl::TMsgDlgBtn::mbIgnore, "Ignore", vcl::mrIgnore},
};

// A button without a row in kButtons appears as "?" in the transcript, and no script answer can
// choose it.
QString buttonName(vcl::TMsgDlgBtn button) {
    for (const ButtonName& b : kButtons)
        if (b.button == button) return QLatin1String(b.name);
    return QStringLiteral("?");
}

// A property read case-insensitively among the given names (Qt properties first, then dynamic ones).
std::optional<QVariant> readProperty(const QObject* object, std::initializer_list<const char*> names) {
    // The order of the names is their priority: a name is tried as a declared property and then as
    // a dynamic one before the next name is looked at.
    const QMetaObject* meta = object->metaObject();
    for (const char* name : names) {
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            if (QString::fromLatin1(p.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return p.read(object);
        }
        // property() compares by exact case, so a dynamic property must be spelled as given. An
        // invalid value means that there is none of that name.
        const QVariant dynamic = object->property(name);
        if (dynamic.isValid()) return dynamic;
    }
    return std::nullopt;
}

// Gives the form in which scripts write expected values: a colour as "#ff0000" for pure red,
// without its alpha, and a string list as its lines joined by line breaks.
QString text(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.typeId() == QMetaType::QColor) return value.value<QColor>().name();
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char('\n'));
    return value.toString();
}

QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// `what` serves the error message alone. A null target fails here too, since qobject_cast gives
// null for it.
QWidget* widgetOf(QObject* target, const QString& what) {
    auto* w = qobject_cast<QWidget*>(target);
    if (!w) stepError(QStringLiteral("%1 is not a control").arg(what));
    return w;
}

// Where keys go for a control: the editor inside it, when it has one.
QWidget* keyTarget(QWidget* control) {
    // The focus proxy goes first because Qt itself hands the focus on to it. The child searches go
    // through all levels, so an editor nested in panels is found; a control with no editor, such
    // as a button, takes the keys itself.
    if (QWidget* proxy = control->focusProxy()) return proxy;
    if (auto* line = control->findChild<QLineEdit*>()) return line;
    if (auto* plain = control->findChild<QPlainTextEdit*>()) return plain;
    return control;
}

void focusControl(QWidget* control) {
    QWidget* window = control->window();
    // activateWindow() is just a request to the window system, whereas setActiveWindow() changes
    // Qt's own state at once. A widget in an inactive window would not become the focus widget,
    // and keys sent by focus would miss it. The events are then processed so that reactions to the
    // focus change are over before the first key.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    keyTarget(control)->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

// Where the keyboard sends what is typed into an editor: the widget holding the focus for it (a date or
// spin box takes its line edit's keys and hands them on), else the editor itself.
QWidget* keyReceiver(QWidget* editor) {
    // Just the editor's own proxy counts. When the focus has moved to some other control
    // meanwhile, the keys still go to the editor that the step named.
    QWidget* focus = QApplication::focusWidget();
    return focus && editor->focusProxy() == focus ? focus : editor;
}

// A line break is sent as the Return key, so key handlers see a real key. Other characters travel
// as the text of an event with an unknown key code, which lets accented letters through that have
// no simple code to press.
void typeCharacter(QWidget* receiver, QChar c) {
    if (c == QLatin1Char('\n'))
        QTest::keyClick(receiver, Qt::Key_Return);
    else
        QTest::sendKeyEvent(QTest::Click, receiver, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Other kinds of control count as writable, so typeKeys() may send keys to them.
bool readOnly(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) return plain->isReadOnly();
    return false;
}

// Quotes a value if it holds a comma, a quote or a line break, and doubles the quotes inside: a
// "b", c becomes "a ""b"", c". Other values stay as they are, blanks at the ends included.
QString csvField(const QString& value) {
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The current record's field, as text, of a dataset, a data source or a grid.
QString currentFieldText(QObject* target, const QString& field) {
    // The casts are tried one after the other, and one that fails leaves `data` as it was. A
    // TcxGrid is first replaced by its active view, so its test must stand before the one for the
    // view.
    db::TDataSet* data = qobject_cast<db::TDataSet*>(target);
    if (auto* source = qobject_cast<db::TDataSource*>(target)) data = source->DataSet();
    if (auto* grid = qobject_cast<vcl::TDBGrid*>(target)) data = grid->DataSet();
    if (auto* pack = qobject_cast<vcl::TcxGrid*>(target)) target = pack->ActiveView();
    if (auto* view = qobject_cast<vcl::TcxGridDBTableView*>(target)) data = view->DataController()->DataSet();
    // `target` may be null here, when a TcxGrid had no active view, hence the test before its name
    // is read.
    if (!data || !data->Active())
        stepError(QStringLiteral("%1 has no open data").arg(target ? target->objectName() : QString()));
    db::TField* f = data->FindField(field);
    if (!f) stepError(QStringLiteral("%1 has no field %2").arg(data->objectName(), field));
    return f->AsString();
}

// Removes an ampersand that is not followed by another, which leaves the caption as the user sees
// it: "&Salvar" becomes "Salvar" and "A && B" becomes "A & B".
QString withoutAccelerator(QString caption) {
    return caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// An action is not a widget and has no place to click, so it is triggered directly. Triggering a
// disabled action does nothing, and the step would pass without effect, so that case fails
// beforehand.
void click(const QString& path) {
    QObject* target = AutomationRunner::resolve(path);
    if (auto* action = qobject_cast<QAction*>(target)) {
        if (!action->isEnabled()) stepError(QStringLiteral("%1 is disabled").arg(path));
        action->trigger();
        return;
    }
    QWidget* w = widgetOf(target, path);
    // isVisible() is also false when a parent is hidden, so a control on a page that is not in
    // front cannot be clicked. A control both hidden and disabled is reported as disabled.
    if (!w->isEnabled() || !w->isVisible())
        stepError(QStringLiteral("%1 is %2").arg(path, w->isEnabled() ? "hidden" : "disabled"));
    // When the handler opens a modal window, this call returns only after that window closes; the
    // steps in between run in nested ticks.
    QTest::mouseClick(w, Qt::LeftButton);
}

void doubleClick(QWidget* w) {
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // As a user's double click arrives: a click, then the double click at the same place.
        const QRect cell = view->visualRect(view->currentIndex());
        // Item views take mouse events on their viewport, the widget whose coordinates
        // visualRect() uses. Without a current cell the rectangle is invalid and the clicks land
        // near the top left corner instead.
        const QPoint at = cell.isValid() ? cell.center() : QPoint(5, 5);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseDClick(w, Qt::LeftButton);
    }
}

void check(const QString& path, const QString& state) {
    auto* button = qobject_cast<QAbstractButton*>(AutomationRunner::resolve(path));
    if (!button) stepError(QStringLiteral("%1 is not a check box").arg(path));
    const bool on = state == QLatin1String("on");
    if (!on && state != QLatin1String("off")) stepError(QStringLiteral("check takes on or off"));
    // Clicks just when the state differs, so `on` for a box already checked sends nothing. The
    // state is read again afterwards because a click may have no lasting effect: an exclusive
    // radio button that is on stays on when clicked.
    if (button->isChecked() != on) QTest::mouseClick(button, Qt::LeftButton);
    if (button->isChecked() != on) stepError(QStringLiteral("%1 did not change").arg(path));
}

// A page by its caption or its name; of pages sharing a caption the one that is shown.
void choosePage(const QString& path, const QString& page) {
    auto* pages = qobject_cast<QTabWidget*>(AutomationRunner::resolve(path));
    if (!pages) stepError(QStringLiteral("%1 is not a page control").arg(path));
    // Remembers that a matching page was passed over while the search goes on for another with the
    // same caption. At the end it decides between "cannot be chosen" and "has no page".
    bool hidden = false;
    for (int i = 0; i < pages->count(); ++i) {
        if (withoutAccelerator(pages->tabText(i)) == withoutAccelerator(page) ||
            pages->widget(i)->objectName() == page) {
            if (!pages->isTabVisible(i) || !pages->isTabEnabled(i)) {
                hidden = true;
                continue;
            }
            pages->setCurrentIndex(i);
            return;
        }
    }
    if (hidden) stepError(QStringLiteral("the page %1 cannot be chosen").arg(page));
    stepError(QStringLiteral("%1 has no page %2").arg(path, page));
}

// `what` says whose text it is ("the clipboard holds").
void expectText(const char* what, const QString& actual, const QString& expected) {
    // Compares exactly: case, blanks and line breaks all count.
    if (actual != expected)
        stepError(QStringLiteral("%1 %2").arg(QLatin1String(what), talvo::host::Transcript::quote(actual)));
}

// The argument is a signed offset in seconds and not a time of day: 86400 stands for one day.
// Fractions and empty text are refused.
void setClock(const QString& offset) {
    bool ok = false;
    const qint64 seconds = offset.toLongLong(&ok);
    if (!ok) stepError(QStringLiteral("set-clock takes whole seconds"));
    db::setClockOffset(seconds);
}

void grab(const QString& path, const QString& file) {
    grabTo(widgetOf(AutomationRunner::resolve(path), path), file);
}

// Several windows may share a name, and one visible among them is enough. A window that exists but
// is hidden counts as not shown.
void expectWindowShown(const QString& name, bool expected) {
    bool shown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown = shown || (w->objectName() == name && w->isVisible());
    if (shown != expected)
        stepError(QStringLiteral("the window %1 is %2").arg(name, shown ? "shown" : "not shown"));
}

// Clock checks read two clocks at whole seconds: starting them just after a second turns keeps both reads
// inside the same second.
void waitNextSecond() {
    // At 640 ms past the second this sleeps 365 ms and wakes 5 ms into the next one. No events are
    // processed meanwhile, so the windows stand still for at most 1005 ms.
    const QTime now = QTime::currentTime();
    QThread::msleep(static_cast<unsigned long>(1000 - now.msec() + 5));
}

// `fail-statement N ERROR` fails the Nth statement from now, `fail-statement-matching PATTERN ERROR` the
// first whose text matches, with ERROR (ORA-00001, ORA-02292, ORA-00054, ORA-01722 or lost).
void armFault(const QString& which, const QString& error, bool byPattern) {
    // An error name or pattern that the fault layer refuses comes as a talvo::Exception and is
    // turned into a step error, so a bad argument fails the script at its line like other step
    // errors.
    try {
        if (byPattern) {
            talvo::db::FaultInjection::armMatching(which, error);
            return;
        }
        bool ok = false;
        const int n = which.toInt(&ok);
        if (!ok) stepError(QStringLiteral("fail-statement takes a statement count, not %1").arg(which));
        talvo::db::FaultInjection::armNth(n, error);
    } catch (const talvo::Exception& e) {
        stepError(e.message());
    }
}

// Scripts of sessions that run beside each other meet at named points: `signal NAME` leaves the file NAME
// in the current folder, `wait-for NAME [SECONDS]` waits for it (a minute unless told), the windows alive.
void signalPoint(const QString& name) {
    // The existence of the file is the whole signal, so it stays empty. Nothing here removes it:
    // the name must not be left over from an earlier run, or `wait-for` passes at once.
    AtomicFile::write(name, QByteArray());
}

// On the other engine the statement is left out and the step passes, so one script can hold a line
// for both engines.
void executeOn(db::Connection& connection, db::Connection::Engine engine, const QString& sql) {
    if (connection.engine() == engine) connection.execute(sql);
}

void waitFor(const QString& name, const QString& seconds) {
    // Starts true because an empty argument is not parsed and takes the 60 seconds.
    bool ok = true;
    const int limit = seconds.isEmpty() ? 60 : seconds.toInt(&ok);
    if (!ok || limit <= 0) stepError(QStringLiteral("not a number of seconds: %1").arg(seconds));
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(name)) {
        // The long long factor keeps a large number of seconds from overflowing int when turned
        // into milliseconds.
        if (waited.elapsed() > limit * 1000LL)
            stepError(QStringLiteral("waited %1 s for \"%2\" in vain").arg(limit).arg(name));
        // Processing events may fire the tick that run() queued. It finds this step still running
        // and no new modal window, and puts itself off, so the next step cannot overtake the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

} // namespace

AutomationRunner::AutomationRunner(HostApp& host, std::vector<ScriptStep> steps,
                                   talvo::host::Transcript& transcript)
    : m_host(host), m_steps(std::move(steps)), m_transcript(transcript) {
    // From here on windows shown and closed, message boxes and input prompts are reported to this
    // runner, so it must be created before the first window that the transcript should hold.
    vcl::setUiObserver(this);
    m_clock.start();
}

AutomationRunner::~AutomationRunner() {
    // Clears the observer just when it is still this one, so an observer set later keeps its
    // place.
    if (vcl::uiObserver() == this) vcl::setUiObserver(nullptr);
}

void AutomationRunner::start() {
    // The first step runs when the event loop turns. This matters because
    // QCoreApplication::exit(), with which fail() and finish() end the script, has no effect
    // before the loop runs.
    QTimer::singleShot(0, this, &AutomationRunner::tick);
}

// The windows are held as QPointer because a step may delete one of them: its entry then turns
// null, and a new window at the same address is not mistaken for the old one.
QList<QPointer<QWidget>> AutomationRunner::openModalWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowModality() != Qt::NonModal) windows << w;
    return windows;
}

bool AutomationRunner::modalOpen() const {
    return QApplication::activeModalWidget() != nullptr;
}

void AutomationRunner::tick() {
    // A tick may still be queued when the script has failed or ended, or when the user has closed
    // the host. It stops here and queues no other.
    if (m_done || m_host.closedByUser()) return;
    // Inside a step that is still running, go on only while it waits in the loop of a modal window
    // that it opened itself (not while it merely lets pending events through).
    if (m_depth > 0 && (!modalOpen() || m_modalAtStep.back().contains(QApplication::activeModalWidget()))) {
        // Say `click` opens the modal window F. The list saved for that step lacks F, so the next
        // step may run, and its own list holds F. While that inner step merely processes events, F
        // is in the last list and the tick waits here, trying again every 5 ms. One tick is
        // pending at a time, so steps keep their order.
        QTimer::singleShot(5, this, &AutomationRunner::tick);
        return;
    }
    // While random actions last they supply the steps and the script's own position stands still.
    // False means that they have just ended, and the script goes on in this same tick.
    if (m_randomActions && tickRandom()) return;
    if (m_next >= m_steps.size()) {
        // At a depth above 0 the step that opened the window could never return, as no step is
        // left to close it. The active modal widget is not null there, because the test above lets
        // a nested tick through just when one is open.
        if (m_depth == 0)
            finish();
        else
            fail(m_currentLine, QStringLiteral("the script ended while the modal window %1 is still open")
                                    .arg(QApplication::activeModalWidget()->objectName()));
        return;
    }
    // m_next moves on before the step runs: a nested tick must find the following step, and
    // end-loop sets m_next itself, which an increment afterwards would spoil.
    run(m_steps[m_next++]);
}

void AutomationRunner::run(const ScriptStep& given) {
    // Works on a copy so that the script keeps its ${NAME} places. A step repeated by a loop is
    // then filled in anew, with the values picked in that round.
    ScriptStep step = given;
    step.args = substituted(step.args);
    m_currentLine = step.line;
    // Comes before the transcript line of this step, so the note on a timed step stands between
    // that step and the one after it.
    stepBegins();
    if (m_stamped)
        m_transcript.step(
            step.line, step.describe(),
            QStringLiteral("%1 ms, %2 round trips").arg(elapsedMs(), 0, 'f', 1).arg(db::serverRoundTrips()));
    else
        m_transcript.step(step.line, step.describe());
    // Queued before the step executes: if the step waits in a modal window's loop, that loop
    // delivers this tick and the script can act on the window. Queued afterwards, the script would
    // hang there.
    QTimer::singleShot(0, this, &AutomationRunner::tick);
    ++m_depth;
    // Taken before the step does anything, so a modal window missing from this list is one opened
    // since the step began. tick() relies on that.
    m_modalAtStep.push_back(openModalWindows());
    try {
        execute(step);
    } catch (const std::exception& e) {
        // Takes the line from the step and not from m_currentLine, which nested steps may have
        // moved on by the time this one returns.
        fail(step.line, QString::fromUtf8(e.what()));
    }
    // Reached after a failed step too, since the exception ends in the handler above. That keeps
    // the list and the depth in step with the runs still open.
    m_modalAtStep.pop_back();
    --m_depth;
}

// A label passes through two stages. With `timed A`, `click X`, `click Y`, the first step stores
// the label, the start of `click X` moves it to running and notes the clock and round trips, and
// the start of `click Y` writes the difference. The running label is closed before a new one is
// taken, so timed steps may follow each other directly.
void AutomationRunner::stepBegins() {
    if (!m_runningLabel.isEmpty()) {
        m_transcript.note(QStringLiteral("timed %1: %2 ms, %3 round trips")
                              .arg(m_runningLabel)
                              .arg(elapsedMs() - m_runningSince, 0, 'f', 1)
                              .arg(db::serverRoundTrips() - m_runningTrips));
        m_runningLabel.clear();
    }
    if (!m_timedLabel.isEmpty()) {
        // The exchange empties m_timedLabel, so a label times one step and not those after it.
        m_runningLabel = std::exchange(m_timedLabel, QString());
        m_runningSince = elapsedMs();
        m_runningTrips = db::serverRoundTrips();
    }
}

void AutomationRunner::beginLoop(const QString& seconds) {
    bool ok = false;
    const double limit = seconds.toDouble(&ok);
    if (!ok || limit <= 0) stepError(QStringLiteral("not a number of seconds: %1").arg(seconds));
    // m_next already points past the `loop` step, which is the loop's first step. The limit is
    // kept as a time on m_clock: 1.5 seconds asked for at 4000 ms gives 5500.
    m_loops.push_back({m_next, m_clock.elapsed() + static_cast<qint64>(limit * 1000)});
    m_picked.insert(QStringLiteral("iteration"), QStringLiteral("1"));
}

// Back to the loop's first step while its time lasts: a round once begun is played to its end.
void AutomationRunner::endLoop() {
    if (m_loops.empty()) stepError(QStringLiteral("end-loop without a loop"));
    // The innermost loop is last in the list, so an end-loop belongs to the latest loop still
    // open. The time is checked here alone, which means the steps inside run at least once however
    // short the limit.
    Loop& loop = m_loops.back();
    if (m_clock.elapsed() < loop.untilMs) {
        m_next = loop.first;
        m_picked.insert(QStringLiteral("iteration"), QString::number(++loop.iteration));
        return;
    }
    m_loops.pop_back();
    // ${iteration} goes back to counting the enclosing loop. After the outermost loop it keeps its
    // last value.
    if (!m_loops.empty())
        m_picked.insert(QStringLiteral("iteration"), QString::number(m_loops.back().iteration));
}

// A user's think time: between `least` and `most` seconds, drawn from the script's generator, the
// windows alive meanwhile.
void AutomationRunner::pause(const QString& least, const QString& most) {
    // okMost starts true because the second number may be left out; the pause then lasts exactly
    // the first.
    bool ok = false, okMost = true;
    const double low = least.toDouble(&ok);
    const double high = most.isEmpty() ? low : most.toDouble(&okMost);
    if (!ok || !okMost || low < 0 || high < low)
        stepError(QStringLiteral("pause takes seconds, the least first: %1 %2").arg(least, most));
    // With equal bounds nothing is drawn, so a fixed pause does not shift the random numbers that
    // later steps receive.
    const double seconds = high > low ? std::uniform_real_distribution<double>(low, high)(m_random) : low;
    QElapsedTimer waited;
    waited.start();
    const auto total = static_cast<qint64>(seconds * 1000);
    while (waited.elapsed() < total) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The clock moves on between the loop's test and this line, so the rest may be negative.
        // Clamping makes that 0, where the cast to unsigned would give an enormous sleep. With
        // 1000 ms in total and 990 gone it sleeps at most 10.
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(total - waited.elapsed(), 0, 20)));
    }
}

void AutomationRunner::pick(const QString& name, const QStringList& choices) {
    // Both bounds are included, hence size minus one. At least one choice is needed, which the 2
    // in the row of `pick` asks for. Listing a choice twice doubles its chance.
    std::uniform_int_distribution<qsizetype> which(0, choices.size() - 1);
    m_picked.insert(name, choices.at(which(m_random)));
}

QStringList AutomationRunner::substituted(const QStringList& args) const {
    if (m_picked.isEmpty()) return args;
    // A name that has not been picked yet stays in the text as written.
    QStringList out = args;
    for (QString& a : out)
        for (auto it = m_picked.cbegin(); it != m_picked.cend(); ++it)
            a.replace(QStringLiteral("${%1}").arg(it.key()), it.value());
    return out;
}

void AutomationRunner::fail(int line, const QString& reason) {
    // The first failure counts. m_done is set before anything else, so message boxes that appear
    // while windows close take the fallback answer and are not reported as new failures.
    if (m_done) return;
    m_done = true;
    m_exitCode = 1;
    m_transcript.failure(line, reason);
    std::fprintf(stderr, "talvo-host: script failed at line %d: %s\n", line, qPrintable(reason));
    // Also ends the loops of modal windows still open, which lets the steps waiting in them
    // return.
    QCoreApplication::exit(1);
}

void AutomationRunner::hostEnded() {
    // Writes its note just when the user's closing ended the run; after fail() or finish() the
    // transcript already has its end.
    if (m_done || !m_host.closedByUser()) return;
    m_done = true;
    m_transcript.note(
        QStringLiteral("host closed by its main window; plug-in %1")
            .arg(m_host.plugin().isLoaded() ? QStringLiteral("still loaded") : QStringLiteral("unloaded")));
}

void AutomationRunner::finish() {
    // Closes the note of a step that was timed last, which has no step after it to do so.
    stepBegins();
    m_done = true;
    m_transcript.note(QStringLiteral("script done"));
    QCoreApplication::exit(m_exitCode);
}

QObject* AutomationRunner::resolve(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('.'));
    QObject* found = nullptr;
    // The newest visible window of that name wins; a hidden one only when no visible one exists.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->objectName() != parts.first()) continue;
        if (!found || w->isVisible()) found = w;
    }
    // Then the library-wide objects the application owns (the data module).
    if (!found) found = vcl::Application()->findChild<QObject*>(parts.first(), Qt::FindDirectChildrenOnly);
    if (!found) stepError(QStringLiteral("no window %1").arg(parts.first()));
    // findChild() searches all levels below, so a path needs to name just the window and the
    // control, whatever panels lie between. Further parts help to tell apart controls of the same
    // name. Names are compared by exact case.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QObject* child = found->findChild<QObject*>(parts[i]);
        if (!child)
            stepError(QStringLiteral("%1 has no %2").arg(parts.mid(0, i).join(QLatin1Char('.')), parts[i]));
        found = child;
    }
    return found;
}

// The script language: one row per step, its syntax and what runs it. The parser reads scripts against
// these rows and the runner runs each step through its own.
struct AutomationRunner::Step {
    // Being a plain function pointer, `run` takes lambdas that capture nothing, so what a step
    // needs must come through the runner and the arguments.
    talvo::host::StepSyntax syntax;
    void (*run)(AutomationRunner& runner, const QStringList& a);
};

std::span<const AutomationRunner::Step> AutomationRunner::steps() {
    using Tail = talvo::host::StepSyntax::Tail;
    using R = AutomationRunner;
    using A = const QStringList&;
    // The numbers in a row are the least and most arguments, -1 meaning no upper limit, and the
    // lambda must agree with them: required ones are read with a[i], optional ones with
    // a.value(i), which gives empty text when absent. So `expect` without a third argument expects
    // an empty value. The table is static, so spans and pointers into it stay valid.
    static const Step table[] = {
        {{"call", 1, 2}, [](R& r, A a) { r.m_host.call(a[0], a.value(1)); }},
        {{"reload", 0, 0}, [](R& r, A) { r.m_host.reload(); }},
        {{"open-freight", 0, 0}, [](R& r, A) { r.m_host.openFreight(); }},
        {{"select", 3, -1},
         [](R&, A a) { talvo::host::GridDriver(resolve(a[0]), a[0]).selectRows(a[1], a.mid(2)); }},
        {{"set-cell", 3, 3, Tail::Joined},
         [](R&, A a) { talvo::host::GridDriver(resolve(a[0]), a[0]).setCell(a[1], a[2]); }},
        {{"click-title", 2, 2},
         [](R&, A a) { talvo::host::GridDriver(resolve(a[0]), a[0]).clickTitle(a[1]); }},
        {{"click", 1, 1}, [](R&, A a) { click(a[0]); }},
        {{"dblclick", 1, 1}, [](R&, A a) { doubleClick(widgetOf(resolve(a[0]), a[0])); }},
        {{"type", 1, 2, Tail::Joined}, [](R& r, A a) { r.typeText(resolve(a[0]), a.value(1)); }},
        {{"key", 2, 2}, [](R& r, A a) { r.pressKeys(resolve(a[0]), {a[1]}); }},
        {{"keys", 2, -1}, [](R& r, A a) { r.pressKeys(resolve(a[0]), a.mid(1)); }},
        {{"type-keys", 2, 2, Tail::Joined}, [](R& r, A a) { r.typeKeys(resolve(a[0]), a[1]); }},
        {{"focus", 1, 1}, [](R&, A a) { focusControl(widgetOf(resolve(a[0]), a[0])); }},
        {{"choose", 2, 2, Tail::Joined}, [](R& r, A a) { r.choose(resolve(a[0]), a[1]); }},
        {{"check", 2, 2}, [](R&, A a) { check(a[0], a[1]); }},
        {{"tab", 2, 2, Tail::Joined}, [](R&, A a) { choosePage(a[0], a[1]); }},
        {{"expect", 2, 3, Tail::Joined}, [](R& r, A a) { r.expect(resolve(a[0]), a[1], a.value(2)); }},
        {{"answer", 1, 1}, [](R& r, A a) { r.m_answers.push_back(a[0]); }},
        {{"prompt", 0, 1, Tail::Joined}, [](R& r, A a) { r.m_prompts.push_back(a.value(0)); }},
        {{"prompt-cancel", 0, 0}, [](R& r, A) { r.m_prompts.push_back(std::nullopt); }},
        {{"expect-message", 0, 1, Tail::Joined},
         [](R& r, A a) { expectText("the last message was", r.m_lastMessage, a.value(0)); }},
        // What a script prepares in the database runs as its administrator; what belongs to the host's
        // session (its package state) runs there.
        {{"sql", 1, 1, Tail::Raw}, [](R& r, A a) { r.administrator().execute(a[0]); }},
        {{"session-sql", 1, 1, Tail::Raw}, [](R& r, A a) { r.m_host.connection().execute(a[0]); }},
        // A statement for one engine only (a fault the engines let a script provoke differently).
        {{"sql-embedded", 1, 1, Tail::Raw},
         [](R& r, A a) { executeOn(r.administrator(), db::Connection::Engine::Embedded, a[0]); }},
        {{"sql-server", 1, 1, Tail::Raw},
         [](R& r, A a) { executeOn(r.administrator(), db::Connection::Engine::PostgreSQL, a[0]); }},
        {{"expect-sql", 1, 2, Tail::Joined},
         [](R& r, A a) {
             // Asks over the host's own connection and not the administrator's, so it also sees
             // what the session has changed and not yet committed.
             expectText("the statement gave", r.m_host.connection().selectValue(a[0]).asString(), a.value(1));
         }},
        {{"set-clock", 1, 1}, [](R&, A a) { setClock(a[0]); }},
        {{"dump", 2, 2}, [](R& r, A a) { r.dump(resolve(a[0]), a[1]); }},
        {{"grab", 2, 2}, [](R&, A a) { grab(a[0], a[1]); }},
        {{"save-preview", 1, 1}, [](R&, A a) { talvo::host::PreviewSaver::save(a[0]); }},
        {{"close", 1, 1}, [](R& r, A a) { r.closeWindow(resolve(a[0])); }},
        {{"expect-clipboard", 0, 1, Tail::Joined},
         [](R&, A a) { expectText("the clipboard holds", vcl::Clipboard()->AsText(), a.value(0)); }},
        {{"expect-window", 1, 1}, [](R&, A a) { expectWindowShown(a[0], true); }},
        {{"expect-no-window", 1, 1}, [](R&, A a) { expectWindowShown(a[0], false); }},
        {{"wait-next-second", 0, 0}, [](R&, A) { waitNextSecond(); }},
        {{"signal", 1, 1}, [](R&, A a) { signalPoint(a[0]); }},
        {{"wait-for", 1, 2}, [](R&, A a) { waitFor(a[0], a.value(1)); }},
        {{"fail-statement", 2, 2},
         [](R& r, A a) {
             armFault(a[0], a[1], false);
             // The count of message boxes at this moment is the mark that expectTold() compares
             // with, so boxes shown before the fault do not count as telling the user.
             r.m_messageBoxesAtFault = r.m_messageBoxes;
         }},
        {{"fail-statement-matching", 2, 2},
         [](R& r, A a) {
             armFault(a[0], a[1], true);
             r.m_messageBoxesAtFault = r.m_messageBoxes;
         }},
        {{"fail-statement-off", 0, 0}, [](R&, A) { talvo::db::FaultInjection::disarm(); }},
        // Working sessions: `loop SECONDS` ... `end-loop` repeats the steps between them for that long,
        // `pause LEAST [MOST]` thinks for a while, `pick NAME CHOICE...` draws one choice into ${NAME}
        // (from the generator `seed N` sets), `timed LABEL` times the next step to when the step after
        // it may begin (its window ready), and `stamp-steps` writes each step's time and round trips.
        {{"loop", 1, 1}, [](R& r, A a) { r.beginLoop(a[0]); }},
        {{"end-loop", 0, 0}, [](R& r, A) { r.endLoop(); }},
        {{"pause", 1, 2}, [](R& r, A a) { r.pause(a[0], a.value(1)); }},
        {{"seed", 1, 1},
         [](R& r, A a) {
             bool ok = false;
             const uint value = a[0].toUInt(&ok);
             if (!ok) stepError(QStringLiteral("seed takes a whole number, not %1").arg(a[0]));
             // Picks and random pauses draw from this one generator. A seed repeats them as long
             // as the steps draw in the same order; a timed loop may play a different number of
             // rounds and so shift what follows.
             r.m_random.seed(value);
         }},
        {{"pick", 2, -1}, [](R& r, A a) { r.pick(a[0], a.mid(1)); }},
        {{"timed", 1, 1, Tail::Joined}, [](R& r, A a) { r.m_timedLabel = a[0]; }},
        {{"stamp-steps", 0, 0}, [](R& r, A) { r.m_stamped = true; }},
        {{"expect-told", 0, 0}, [](R& r, A) { r.expectTold(); }},
        {{"dump-tables", 2, -1}, [](R& r, A a) { r.dumpTables(a, false); }},
        {{"expect-tables", 2, -1}, [](R& r, A a) { r.dumpTables(a, true); }},
        {{"statements-begin", 0, 0},
         [](R& r, A) { r.m_statements = std::make_unique<talvo::db::StatementTrace>(); }},
        {{"statements-save", 1, 1}, [](R& r, A a) { r.saveStatements(a[0]); }},
        {{"random-actions", 2, 3}, [](R& r, A a) { r.startRandomActions(a[0], a[1], a.value(2)); }},
    };
    return table;
}

const talvo::host::StepSyntax* AutomationRunner::syntaxOf(const QString& verb) {
    // Null tells the caller that there is no such verb.
    const Step* step = find(verb);
    return step ? &step->syntax : nullptr;
}

const AutomationRunner::Step* AutomationRunner::find(const QString& verb) {
    // Compares by exact case and takes the first match, so a verb must stand in the table once.
    for (const Step& step : steps())
        if (verb == QLatin1String(step.syntax.verb)) return &step;
    return nullptr;
}

void AutomationRunner::execute(const ScriptStep& step) {
    const Step* found = find(step.verb);
    if (!found) stepError(QStringLiteral("unknown step %1").arg(step.verb));
    found->run(*this, step.args);
}

db::Connection& AutomationRunner::administrator() {
    // Without the variable the `sql` steps run in the host's own session. With it the connection
    // is opened at first use and then kept by the runner, so later steps share one administrator
    // session.
    const QString address = qEnvironmentVariable("TALVO_ADMIN_DB");
    if (address.isEmpty()) return m_host.connection();
    if (!m_administrator) m_administrator = db::Connection::open(address);
    return *m_administrator;
}

void AutomationRunner::expect(QObject* target, const QString& property, const QString& value) {
    // The lower-case copy is for recognising the known names; the original spelling is kept for
    // field names and for the general property lookup at the end. The branches are tried in order,
    // so a window's caption must come before the general caption branch.
    const QString p = property.toLower();
    auto* w = qobject_cast<QWidget*>(target);
    QString actual;
    if (p == QLatin1String("enabled")) {
        // Actions and datasets are not widgets and answer through a property of that name; one
        // without it counts as false.
        actual = boolText(w ? w->isEnabled() : readProperty(target, {"enabled"}).value_or(false).toBool());
    } else if (p == QLatin1String("visible")) {
        actual = boolText(w ? w->isVisible() : readProperty(target, {"visible"}).value_or(false).toBool());
    } else if (p == QLatin1String("focused")) {
        QWidget* focus = QApplication::focusWidget();
        // The focus may lie on an editor inside the control, so a focused descendant counts as
        // well.
        actual = boolText(w && focus && (focus == w || w->isAncestorOf(focus)));
    } else if (p == QLatin1String("caption") && w && w->isWindow()) {
        actual = w->windowTitle();
    } else if (p == QLatin1String("rowcount")) {
        // A closed dataset counts as 0 rows and does not fail the step. The TDBGrid test stands
        // first so that a grid gives the records of its dataset and not the rows of a model.
        if (auto* grid = qobject_cast<vcl::TDBGrid*>(target))
            actual = QString::number(
                grid->DataSet() && grid->DataSet()->Active() ? grid->DataSet()->RecordCount() : 0);
        else if (auto* data = qobject_cast<db::TDataSet*>(target))
            actual = QString::number(data->Active() ? data->RecordCount() : 0);
        else if (auto* view = qobject_cast<QAbstractItemView*>(target))
            actual = QString::number(view->model() ? view->model()->rowCount() : 0);
        else
            stepError(QStringLiteral("%1 has no rows").arg(target->objectName()));
    } else if (p.startsWith(QLatin1String("field:"))) {
        // Skips the 6 characters of "field:" in the original spelling, so `field:CGC` asks for
        // "CGC".
        actual = currentFieldText(target, property.mid(6));
    } else if (p == QLatin1String("footer")) {
        // The footer summaries of a grid view as shown, left to right, joined by " | ".
        auto* view = qobject_cast<vcl::TcxGridDBTableView*>(target);
        if (!view) stepError(QStringLiteral("%1 has no footer").arg(target->objectName()));
        QStringList texts;
        // Columns without a summary are left out and leave no empty place between the separators.
        for (int i = 0; i < view->ColumnCount(); ++i)
            if (const QString t = view->FooterText(view->Columns(i)); !t.isEmpty()) texts << t;
        actual = texts.join(QStringLiteral(" | "));
    } else if (p == QLatin1String("activepage")) {
        auto* pages = qobject_cast<QTabWidget*>(target);
        if (!pages) stepError(QStringLiteral("%1 is not a page control").arg(target->objectName()));
        actual = pages->currentWidget() ? pages->currentWidget()->objectName() : QString();
    } else if (p == QLatin1String("tabvisible")) {
        // The target is the page itself. QTabWidget keeps its pages in an inner stacked widget, so
        // the tab widget is the page's grandparent. indexOf() then confirms that the target really
        // is one of its pages.
        auto* pages =
            w ? qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)
              : nullptr;
        if (!pages || pages->indexOf(w) < 0)
            stepError(QStringLiteral("%1 is not a page").arg(target->objectName()));
        actual = boolText(pages->isTabVisible(pages->indexOf(w)));
    } else if (p == QLatin1String("checked")) {
        auto* button = qobject_cast<QAbstractButton*>(target);
        if (button)
            actual = boolText(button->isChecked());
        else if (auto* action = qobject_cast<QAction*>(target))
            actual = boolText(action->isChecked());
        else
            actual = text(readProperty(target, {"Checked"}).value_or(false));
    } else if (p == QLatin1String("itemindex")) {
        // A combo box or list with nothing chosen gives -1.
        if (auto* combo = qobject_cast<QComboBox*>(target))
            actual = QString::number(combo->currentIndex());
        else if (auto* list = qobject_cast<QListWidget*>(target))
            actual = QString::number(list->currentRow());
        else if (auto v = readProperty(target, {"ItemIndex"}))
            actual = text(*v);
        else
            stepError(QStringLiteral("%1 has no item index").arg(target->objectName()));
    } else if (p == QLatin1String("text")) {
        // The lookup ignores case, so "Text" already finds the `text` of a line edit; a plain text
        // edit answers to `plainText`. Caption follows for controls that have a label and no text.
        if (auto v = readProperty(target, {"Text", "plainText", "text", "Caption", "currentText"}))
            actual = text(*v);
        else
            stepError(QStringLiteral("%1 has no text").arg(target->objectName()));
    } else if (p == QLatin1String("caption")) {
        if (auto v = readProperty(target, {"Caption", "text", "title", "windowTitle"}))
            actual = text(*v);
        else
            stepError(QStringLiteral("%1 has no caption").arg(target->objectName()));
    } else if (p == QLatin1String("readonly")) {
        if (auto v = readProperty(target, {"ReadOnly"}))
            actual = text(*v);
        else
            stepError(QStringLiteral("%1 has no read-only state").arg(target->objectName()));
    } else if (p == QLatin1String("color")) {
        if (auto v = readProperty(target, {"Color"}))
            actual = text(*v);
        else if (w)
            actual = w->palette().color(w->backgroundRole()).name();
    } else if (auto v = readProperty(target, {property.toLatin1().constData()})) {
        actual = text(*v);
    } else {
        stepError(QStringLiteral("%1 has no property %2").arg(target->objectName(), property));
    }
    // Values of all kinds are compared as text, so a script writes true, 12 or #ff0000 exactly as
    // the branches above produce them.
    if (actual != value)
        stepError(QStringLiteral("%1 of %2 is %3, expected %4")
                      .arg(property, target->objectName(), talvo::host::Transcript::quote(actual),
                           talvo::host::Transcript::quote(value)));
}

void AutomationRunner::typeText(QObject* target, const QString& value) {
    QWidget* control = widgetOf(target, target->objectName());
    focusControl(control);
    QWidget* editor = keyTarget(control);
    if (!qobject_cast<QLineEdit*>(editor) && !qobject_cast<QPlainTextEdit*>(editor)) {
        // A control without a text editor has its Text property set directly, with no key events.
        // setProperty() returns false if the class declares no such property, which fails the
        // step.
        if (!control->setProperty("Text", value))
            stepError(QStringLiteral("%1 takes no text").arg(target->objectName()));
        return;
    }
    // Checked beforehand because a read-only editor ignores keys silently and the step would pass.
    if (readOnly(editor)) stepError(QStringLiteral("%1 is read-only").arg(target->objectName()));
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else
        qobject_cast<QPlainTextEdit*>(editor)->selectAll();
    // With the whole text selected, the first character typed replaces it. An empty value has no
    // first character, so Delete clears the editor instead.
    if (value.isEmpty()) QTest::keyClick(keyReceiver(editor), Qt::Key_Delete);
    // Typed key by key, so the control's key handlers see what a user's typing sends.
    for (QChar c : value)
        typeCharacter(keyReceiver(editor), c);
}

// Differs from typeText() in selecting nothing first: the characters go in where the cursor
// stands, and the text already there is kept.
void AutomationRunner::typeKeys(QObject* target, const QString& value) {
    QWidget* control = widgetOf(target, target->objectName());
    focusControl(control);
    QWidget* editor = keyTarget(control);
    if (readOnly(editor)) stepError(QStringLiteral("%1 is read-only").arg(target->objectName()));
    for (QChar c : value)
        typeCharacter(keyReceiver(editor), c);
}

void AutomationRunner::pressKeys(QObject* target, const QStringList& keys) {
    QWidget* control = widgetOf(target, target->objectName());
    focusControl(control);
    for (const QString& key : keys) {
        QString spec = key;
        // In Qt's key names the main key is "Return" and "Enter" is the one on the keypad. A
        // script's "Ctrl+Enter" therefore becomes "Ctrl+Return".
        spec.replace(QRegularExpression(QStringLiteral("\\bEnter\\b")), QStringLiteral("Return"));
        const QKeySequence sequence = QKeySequence::fromString(spec, QKeySequence::PortableText);
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            stepError(QStringLiteral("unknown key %1").arg(key));
        // The focus is looked up anew for each key, since a key may move it: in `keys X Tab F2`
        // the F2 goes to the control that Tab reached. The named control's editor is used when
        // nothing has the focus.
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : keyTarget(control);
        QTest::keyClick(receiver, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

void AutomationRunner::choose(QObject* target, const QString& item) {
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        const int index = combo->findText(item);
        if (index < 0) stepError(QStringLiteral("%1 has no item %2").arg(target->objectName(), item));
        focusControl(combo);
        combo->setCurrentIndex(index);
        // setCurrentIndex() does not emit `activated`, which Qt keeps for a choice made by the
        // user. Handlers bound to it would not run, so it is raised here, even when the item was
        // already the current one.
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(target)) {
        const auto matches = list->findItems(item, Qt::MatchExactly);
        if (matches.isEmpty()) stepError(QStringLiteral("%1 has no item %2").arg(target->objectName(), item));
        list->setCurrentItem(matches.first());
        return;
    }
    // Radio groups: the button whose caption is the item.
    for (auto* button : target->findChildren<QAbstractButton*>()) {
        // The accelerator mark is taken off both sides, so "Sim" and "&Sim" in a script both find
        // a button labelled "&Sim".
        if (withoutAccelerator(button->text()) == withoutAccelerator(item)) {
            if (!button->isEnabled()) stepError(QStringLiteral("%1 is disabled").arg(item));
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    stepError(QStringLiteral("%1 has no item %2").arg(target->objectName(), item));
}

void AutomationRunner::dump(QObject* target, const QString& file) {
    auto* data = qobject_cast<db::TDataSet*>(target);
    if (!data)
        if (auto* source = qobject_cast<db::TDataSource*>(target)) data = source->DataSet();
    if (!data || !data->Active())
        stepError(QStringLiteral("%1 is not an open dataset").arg(target->objectName()));
    QStringList header;
    for (db::TField* f : data->fieldList())
        header << csvField(f->FieldName());
    QString csv = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    // The dump walks the dataset's own cursor, so the place is kept and the bound controls are
    // held still meanwhile. The cursor goes back before the controls are enabled again, so they do
    // not show the end of the walk.
    const db::TBookmark here = data->GetBookmark();
    data->DisableControls();
    for (data->First(); !data->Eof(); data->Next()) {
        QStringList row;
        for (db::TField* f : data->fieldList())
            row << csvField(f->AsString());
        csv += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    if (here.isValid() && data->BookmarkValid(here)) data->GotoBookmark(here);
    data->EnableControls();
    AtomicFile::write(file, csv.toUtf8()); // a failure fails the step
}

void AutomationRunner::closeWindow(QObject* target) {
    QWidget* w = widgetOf(target, target->objectName());
    if (auto* form = qobject_cast<vcl::TForm*>(w)) {
        form->Close();
        return;
    }
    w->close();
}

void AutomationRunner::windowShown(QWidget* window) {
    m_transcript.windowShown(window->objectName(), QString::fromLatin1(window->metaObject()->className()),
                             window->windowTitle(),
                             window->isModal() || window->windowModality() != Qt::NonModal);
}

void AutomationRunner::windowClosed(QWidget* window) {
    m_transcript.windowClosed(window->objectName());
}

std::optional<vcl::TModalResult> AutomationRunner::answerMessageBox(const vcl::MessageBoxRequest& request) {
    QStringList offered;
    for (vcl::TMsgDlgBtn b : request.buttons)
        offered << buttonName(b);
    m_lastMessage = request.text;
    // Counts boxes whether or not an answer is found; expectTold() needs the number and not the
    // text.
    ++m_messageBoxes;
    // Random actions answer just when the script has queued nothing, so answers given by the
    // script come first.
    if (m_answers.empty() && m_randomActions && !m_done)
        m_answers.push_back(m_randomActions->answer(offered));
    // The result for a box that no valid answer reaches: Cancel where it is offered, otherwise OK,
    // whether or not there is such a button.
    const vcl::TModalResult fallback =
        request.buttons.contains(vcl::TMsgDlgBtn::mbCancel) ? vcl::mrCancel : vcl::mrOk;
    if (m_done) {
        m_transcript.messageBox(iconName(request.icon), request.caption, request.text, offered,
                                QStringLiteral("-"));
        return fallback;
    }
    if (m_answers.empty()) {
        m_transcript.messageBox(iconName(request.icon), request.caption, request.text, offered,
                                QStringLiteral("(none)"));
        fail(m_currentLine, QStringLiteral("unanswered message box: %1").arg(request.text));
        // The code that asked still gets a result after the failure, so it can return and let the
        // waiting steps unwind.
        return fallback;
    }
    const QString answer = m_answers.front();
    m_answers.pop_front();
    m_transcript.messageBox(iconName(request.icon), request.caption, request.text, offered, answer);
    for (const ButtonName& b : kButtons) {
        if (answer.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0) {
            // A known word for a button that this box lacks, such as Retry on a box with Yes and
            // No, leaves the loop and fails below, as does a word that matches no row. The answer
            // has left the queue by then.
            if (!request.buttons.contains(b.button)) break;
            return b.result;
        }
    }
    fail(m_currentLine, QStringLiteral("the message box offers no %1: %2").arg(answer, request.text));
    return fallback;
}

std::optional<vcl::InputAnswer> AutomationRunner::answerInput(const vcl::InputRequest& request) {
    if (m_prompts.empty() && m_randomActions && !m_done) m_prompts.push_back(m_randomActions->prompt());
    if (m_done || m_prompts.empty()) {
        m_transcript.prompt(request.caption, request.prompt, QStringLiteral("(none)"));
        if (!m_done) fail(m_currentLine, QStringLiteral("unanswered input prompt: %1").arg(request.prompt));
        return vcl::InputAnswer{false, {}};
    }
    // An empty optional, queued by `prompt-cancel`, cancels the prompt, whereas empty text, queued
    // by a bare `prompt`, accepts it with nothing typed.
    const std::optional<QString> answer = m_prompts.front();
    m_prompts.pop_front();
    m_transcript.prompt(request.caption, request.prompt,
                        answer ? talvo::host::Transcript::quote(*answer) : QStringLiteral("Cancel"));
    return answer ? vcl::InputAnswer{true, *answer} : vcl::InputAnswer{false, {}};
}

// A failed action must tell its user: the error window (closed here, as the user would) or a message box
// since the fault was armed. An armed fault that never fired means the statement was never sent.
void AutomationRunner::expectTold() {
    if (db::FaultInjection::armed()) {
        // Disarmed before the step fails, so the fault cannot strike a statement sent later.
        db::FaultInjection::disarm();
        stepError(QStringLiteral("the armed statement was never sent"));
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("F_Erro") && w->isVisible()) {
            closeWindow(w);
            return;
        }
    }
    // Equal counts mean no box since the fault was armed: with 3 boxes at that time, 3 now fails
    // and 4 passes.
    if (m_messageBoxes == m_messageBoxesAtFault)
        stepError(QStringLiteral("the failure was not shown: no error window and no message box"));
}

// `dump-tables FILE TABLE...` writes every row of the tables to FILE; `expect-tables FILE TABLE...`
// fails, naming the first difference, unless they hold exactly what FILE holds.
void AutomationRunner::dumpTables(const QStringList& args, bool compare) {
    const QString now = talvo::host::TableDump::text(m_host.connection(), args.mid(1));
    if (!compare) {
        AtomicFile::write(args[0], now.toUtf8());
        return;
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) stepError(QStringLiteral("cannot read %1").arg(args[0]));
    const QString before = QString::fromUtf8(file.readAll());
    // An empty difference means that the tables hold what the file holds.
    if (const QString difference = talvo::host::TableDump::firstDifference(before, now);
        !difference.isEmpty())
        stepError(QStringLiteral("the tables changed: %1").arg(difference));
}

// The statements sent since `statements-begin`, one a line (line breaks inside a statement become blanks).
void AutomationRunner::saveStatements(const QString& file) {
    if (!m_statements) stepError(QStringLiteral("statements-save without statements-begin"));
    QString text;
    // Each statement is a copy, since replace() changes it. The pattern also takes the blanks
    // around a line break, so "SELECT A", a break and an indented "FROM B" become "SELECT A FROM
    // B".
    for (QString sql : m_statements->statements())
        text += sql.replace(QRegularExpression(QStringLiteral("\\s*[\\r\\n]+\\s*")), QStringLiteral(" ")) +
                QLatin1Char('\n');
    // Ends the recording, so another save needs a new `statements-begin`.
    m_statements.reset();
    AtomicFile::write(file, text.toUtf8());
}

// `random-actions SEED STEPS [REPLAY]`: the next STEPS steps are picked at random from the window in front
// (RandomActions); REPLAY (random-SEED.script unless named) receives them as a script as they happen.
void AutomationRunner::startRandomActions(const QString& seed, const QString& steps, const QString& replay) {
    bool seedOk = false, stepsOk = false;
    const quint32 s = seed.toUInt(&seedOk);
    const int n = steps.toInt(&stepsOk);
    // A count of 0 is accepted and a negative one refused.
    if (!seedOk || !stepsOk || n < 0)
        stepError(QStringLiteral("random-actions takes a seed and a step count"));
    // Nothing runs yet: the next tick finds m_randomActions set and takes its steps from there.
    // With seed 7 and no name given, the replay file is random-7.script.
    m_randomActions = std::make_unique<talvo::host::RandomActions>(
        s, n, m_currentLine, replay.isEmpty() ? QStringLiteral("random-%1.script").arg(s) : replay);
}

bool AutomationRunner::tickRandom() {
    std::optional<ScriptStep> step;
    try {
        step = m_randomActions->next();
    } catch (const std::exception& e) {
        // The message names the replay file, so the actions that led to the failure can be played
        // again as a script.
        fail(
            m_currentLine,
            QStringLiteral("%1; replay: %2").arg(QString::fromUtf8(e.what()), m_randomActions->replayFile()));
        return true;
    }
    if (step) {
        // Goes through run() like a scripted step, so it is written to the transcript, may open
        // modal windows and queues the next tick.
        run(*step);
        return true;
    }
    if (m_depth > 0) {
        // The step that opened the last window is still returning.
        QTimer::singleShot(5, this, &AutomationRunner::tick);
        return true;
    }
    m_transcript.note(QStringLiteral("random-actions %1: %2 steps, every window closed")
                          .arg(m_randomActions->seed())
                          .arg(m_randomActions->stepsDone()));
    // Dropped before returning false, so tick() goes straight on with the script. The paths that
    // return true have queued a tick or failed the script, so the caller must do nothing more.
    m_randomActions.reset();
    return false;
}
