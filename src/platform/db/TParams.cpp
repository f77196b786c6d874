/*
 * Finds the parameters in a statement's text and keeps their values when the text changes.
 * parseFrom() gets the distinct names from namesIn(), which uses a cache shared by all TParams
 * objects or else the SQL tokenizer, and builds a new list that takes over the parameters it
 * already had by name.
 */
#include "db/TParams.h"

#include "SqlLexer.h"
#include "db/EDatabaseError.h"

#include <QHash>
#include <QMutex>

namespace talvo::db {

void TParams::outOfRange(int index) {
    throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(index));
}

TParam* TParams::FindParam(const QString& name) {
    for (const auto& p : m_params)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const {
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name) {
    if (TParam* p = FindParam(name)) return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

namespace {

QStringList parameterNames(const QString& sql) {
    QStringList names;
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Param) continue;
        const QString name = t.paramName();
        // The first spelling wins: ":A, :b, :a" yields A and b.
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
    return names;
}

} // namespace

QStringList TParams::namesIn(const QString& sql) {
    // A query re-reads its parameters whenever a line is added to its statement, and windows and
    // routines build the same statements line by line on every call: keep what each text held.
    struct Cache {
        QMutex mutex;
        QHash<QString, QStringList> entries;
    };
    static Cache cache;
    {
        QMutexLocker lock(&cache.mutex);
        if (auto it = cache.entries.constFind(sql); it != cache.entries.cend()) return it.value();
    }
    // Parsed without holding the lock, so two threads may parse the same text at once; the later
    // insert just stores an equal list.
    QStringList names = parameterNames(sql);
    QMutexLocker lock(&cache.mutex);
    if (cache.entries.size() > 4000) cache.entries.clear();
    cache.entries.insert(sql, names);
    return names;
}

void TParams::parseFrom(const QString& sql) {
    std::vector<std::unique_ptr<TParam>> params;
    for (const QString& name : namesIn(sql)) {
        const TParam* old = FindParam(name);
        // A known parameter is copied whole, with its type, bound flag and earlier spelling: ID
        // holding 5 stays ID with 5 when the text now says :id.
        params.push_back(std::make_unique<TParam>(old ? *old : TParam(name)));
    }
    // The old objects are destroyed on return, so a TParam reference taken before this call must
    // be fetched again.
    m_params.swap(params);
}

} // namespace talvo::db
