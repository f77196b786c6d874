#pragma once

#include "db/TParam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace talvo::db {

// The parameters of a statement in the order of their first appearance in the text.
class TParams {
public:
    int Count() const { return static_cast<int>(m_params.size()); }
    TParam& Items(int index);
    const TParam& Items(int index) const;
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
    std::deque<TParam> m_params; // stable addresses: callers keep TParam& across calls
};

} // namespace talvo::db
