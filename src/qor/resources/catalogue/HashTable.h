#pragma once

#include "base/collections/OrderedMap.h"

namespace Qor::ResourceManagement {

/// A catalogue's string table: each distinct text once, under a 32-bit id. One thread at a time.
///
/// Ids count up from 0, which is the empty text, or with `complexHash` are hashes of the texts.
class HashTable {
public:
    HashTable(bool caseSensitive, bool complexHash) : HashTable(0, caseSensitive, complexHash) {}
    HashTable(std::size_t capacity, bool caseSensitive, bool complexHash);

    std::int32_t CalculateHash(std::string_view input);

    /// Both throw when the id already stands for another text.
    void Add(std::string_view text) { Add(CalculateHash(text), text); }
    void Add(std::int32_t id, std::string_view text);

    bool Get(std::int32_t id, std::string& text) const;
    bool Get(std::string_view text, std::int32_t& id);

    /// Both throw `KeyNotFoundError`.
    const std::string& operator[](std::int32_t id) const;
    std::int32_t operator[](std::string_view text);

    std::size_t Count() const { return m_Table.size(); }
    auto begin() const { return m_Table.begin(); }
    auto end() const { return m_Table.end(); }

private:
    std::int32_t m_NextHash = 0;
    Base::OrderedMap<std::int32_t, std::string> m_Table;
    std::optional<Base::OrderedMap<std::string, std::int32_t>> m_ReverseTable;
    bool m_CaseSensitive;
    bool m_ComplexHash;
};

} // namespace Qor::ResourceManagement
