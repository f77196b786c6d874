/*
 * Keeps one trace state for the process, guarded by one mutex, and hands a recorded statement to
 * the trace file and to the living collectors. A separate atomic count of listeners answers
 * whether tracing is on without taking that mutex.
 */
#include "db/StatementTrace.h"

#include "core/PrivateFile.h"

#include <QMutex>

#include <atomic>
#include <vector>

namespace talvo::db {

namespace {

// One for an open file plus one per living collector; changed only while the state's mutex is
// held.
std::atomic<int> g_listeners{0};

struct TraceState {
    QMutex mutex;
    PrivateFile file;
    std::vector<StatementTrace*> collectors;
};

// Built on first use, so a collector created during static initialization finds it ready.
TraceState& state() {
    static TraceState s;
    return s;
}

QString valueText(const Variant& v) {
    // Tested before the type, since the mask is itself a string and would otherwise be written in
    // quotes.
    if (v == TraceRecord::maskedValue()) return v.asString();
    switch (v.type()) {
    case Variant::Type::Null:
        return QStringLiteral("NULL");
    case Variant::Type::String:
        return QLatin1Char('\'') + v.asString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    case Variant::Type::DateTime:
        return QLatin1Char('\'') + v.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
               QLatin1Char('\'');
    case Variant::Type::Blob:
        return QStringLiteral("<blob %1 bytes>").arg(v.asBlob().size());
    case Variant::Type::Float:
        // 17 significant digits let a double be read back exactly.
        return QString::number(v.asFloat(), 'g', 17);
    default:
        return v.asString();
    }
}

} // namespace

QString TraceRecord::toText() const {
    QString text = sql;
    text += QLatin1Char('\n');
    for (const auto& [name, value] : params)
        text += QStringLiteral("-- :%1 = %2\n").arg(name, valueText(value));
    text += QStringLiteral("/\n");
    return text;
}

Variant TraceRecord::maskedValue() {
    return Variant(QStringLiteral("********"));
}

void setTraceFile(const QString& path) {
    // The trace shows every value bound to every statement: nobody else may read it.
    PrivateFile file = path.isEmpty() ? PrivateFile() : PrivateFile(path, PrivateFile::Mode::Append);
    // The new file is opened before the lock is taken and the state touched, so a refused path
    // leaves the former trace running.
    QMutexLocker lock(&state().mutex);
    // Counts only a change between open and closed: replacing one open file by another leaves the
    // number as it is.
    if (state().file.isOpen() != file.isOpen()) g_listeners += file.isOpen() ? 1 : -1;
    state().file = std::move(file);
}

QString traceFile() {
    QMutexLocker lock(&state().mutex);
    return state().file.isOpen() ? state().file.path() : QString();
}

bool traceActive() {
    return g_listeners.load(std::memory_order_relaxed) > 0;
}

StatementTrace::StatementTrace() {
    QMutexLocker lock(&state().mutex);
    state().collectors.push_back(this);
    ++g_listeners;
}

StatementTrace::~StatementTrace() {
    QMutexLocker lock(&state().mutex);
    std::erase(state().collectors, this);
    --g_listeners;
}

QStringList StatementTrace::statements() const {
    QStringList texts;
    texts.reserve(m_records.size());
    for (const auto& r : m_records)
        texts << r.sql;
    return texts;
}

// Collectors and file are served under one lock, so records of several threads do not mix.
void StatementTrace::record(const TraceRecord& record) {
    TraceState& s = state();
    QMutexLocker lock(&s.mutex);
    for (StatementTrace* c : s.collectors)
        c->m_records.append(record);
    s.file.write(record.toText().toUtf8());
}

} // namespace talvo::db
