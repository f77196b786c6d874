/*
 * Keeps key and mapping pairs in a vector, with checked access by position and a linear search by
 * key. Mapeamento relies on IndexOf, so when a key repeats, the later pairs can be reached only by
 * position.
 */
#include "jsonmap/TListaDeDadosParaJSON.h"

#include "jsonmap/UDeDadosParaJSON.h"

#include "core/Exception.h"

namespace {

[[noreturn]] void outOfBounds(int index) {
    throw talvo::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

TListaDeDadosParaJSON::~TListaDeDadosParaJSON() {
    Clear();
}

const QString& TListaDeDadosParaJSON::Strings(int index) const {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // position.
    if (index < 0 || index >= Count()) outOfBounds(index);
    return m_pares[size_t(index)].first;
}

TDeDadosParaJSON* TListaDeDadosParaJSON::Objects(int index) const {
    if (index < 0 || index >= Count()) outOfBounds(index);
    return m_pares[size_t(index)].second.get();
}

int TListaDeDadosParaJSON::IndexOf(const QString& key) const {
    for (int i = 0; i < Count(); ++i)
        if (m_pares[size_t(i)].first.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TDeDadosParaJSON* TListaDeDadosParaJSON::Mapeamento(const QString& key) const {
    const int index = IndexOf(key);
    return index < 0 ? nullptr : m_pares[size_t(index)].second.get();
}

int TListaDeDadosParaJSON::AddObject(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping) {
    m_pares.emplace_back(key, std::move(mapping));
    return Count() - 1;
}

void TListaDeDadosParaJSON::Clear() {
    // Resetting one by one fixes the order from first to last, which vector::clear does not
    // promise.
    for (auto& par : m_pares)
        par.second.reset();
    m_pares.clear();
}
