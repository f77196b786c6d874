#pragma once

#include "db/TParam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace talvo::db {

// The parameters of a statement in the order of their first appearance in the text.
class TParams {
public:
    int Count() const { return static_cast<int>(m_params.size()); }
    TParam& Items(int index) {
        if (index < 0 || index >= Count()) outOfRange(index);
        return *m_params[static_cast<size_t>(index)];
    }
    const TParam& Items(int index) const { return const_cast<TParams*>(this)->Items(index); }
    TParam& operator[](int index) { return Items(index); }
    // By name, case-insensitively; ParamByName throws (EDatabaseError) for an unknown name.
    TParam& ParamByName(const QString& name);
    TParam* FindParam(const QString& name);
    const TParam* FindParam(const QString& name) const;
    void Clear() { m_params.clear(); }

    // Replaces the list by the parameters of a statement text (":NAME", also ":1"; never inside string
    // literals, quoted names or comments). Values of parameters whose name stays are kept.
    void parseFrom(const QString& sql);
    // The distinct parameter names of a statement text, in order of first appearance.
    static QStringList namesIn(const QString& sql);

private:
    [[noreturn]] static void outOfRange(int index);
    // Stable addresses: callers keep TParam& across calls.
    std::vector<std::unique_ptr<TParam>> m_params;
};

} // namespace talvo::db
