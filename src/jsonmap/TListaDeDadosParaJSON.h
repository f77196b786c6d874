#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TDeDadosParaJSON;

// An ordered list of (key, mapping) pairs, kept in the order they were added; a key may repeat.
// The list owns its mappings.
class TListaDeDadosParaJSON {
public:
    TListaDeDadosParaJSON() = default;
    ~TListaDeDadosParaJSON();
    TListaDeDadosParaJSON(const TListaDeDadosParaJSON&) = delete;
    TListaDeDadosParaJSON& operator=(const TListaDeDadosParaJSON&) = delete;

    int Count() const { return int(m_pares.size()); }
    // Key and mapping of a position; throws talvo::Exception outside the list.
    const QString& Strings(int index) const;
    TDeDadosParaJSON* Objects(int index) const;

    // Position of the first pair with the key, letter case ignored; -1 when there is none.
    int IndexOf(const QString& key) const;
    // Mapping of the first pair with the key, or nullptr.
    TDeDadosParaJSON* Mapeamento(const QString& key) const;

    // Appends a pair and takes the mapping over; returns its position.
    int AddObject(const QString& key, std::unique_ptr<TDeDadosParaJSON> mapping);
    // Frees the mappings in list order and empties the list.
    void Clear();

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_pares;
};
