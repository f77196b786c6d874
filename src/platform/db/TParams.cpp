#include "db/TParams.h"

#include "db/EDatabaseError.h"
#include "db/SqlLexer.h"

namespace talvo::db {

TParam& TParams::Items(int index) {
    if (index < 0 || index >= Count())
        throw EDatabaseError(QStringLiteral("Parameter index %1 out of range").arg(index));
    return m_params[static_cast<size_t>(index)];
}

const TParam& TParams::Items(int index) const {
    return const_cast<TParams*>(this)->Items(index);
}

TParam* TParams::FindParam(const QString& name) {
    for (TParam& p : m_params)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const QString& name) const {
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const QString& name) {
    if (TParam* p = FindParam(name)) return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList TParams::namesIn(const QString& sql) {
    QStringList names;
    for (const SqlToken& t : tokenizeSql(sql)) {
        if (t.kind != SqlToken::Param) continue;
        const QString name = t.paramName();
        if (!names.contains(name, Qt::CaseInsensitive)) names.append(name);
    }
    return names;
}

void TParams::parseFrom(const QString& sql) {
    std::deque<TParam> params;
    for (const QString& name : namesIn(sql)) {
        const TParam* old = FindParam(name);
        params.push_back(old ? *old : TParam(name));
    }
    m_params.swap(params);
}

} // namespace talvo::db
