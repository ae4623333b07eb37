#pragma once

#include "base/reflection/SerializationHooks.h"
#include "qor/common/collections/Null.h"

#include <map>
#include <vector>

namespace Qor {

/// A map in ascending key order that is stored as two lists, `{"keys": [...], "values": [...]}`. One thread
/// at a time. Register each concrete kind:
///
///     Levels::BindFields(assembly.Class<Levels>("Game.Levels"));
template <class TKey, class TValue>
class SerializabledSortedDictionary : public Base::ISerializationHooks {
public:
    SerializabledSortedDictionary() = default;
    SerializabledSortedDictionary(const SerializabledSortedDictionary&) = default;
    SerializabledSortedDictionary& operator=(const SerializabledSortedDictionary&) = default;
    virtual ~SerializabledSortedDictionary() = default;

    template <class ClassBuilder>
    static void BindFields(ClassBuilder builder) {
        builder.Field("keys", &SerializabledSortedDictionary::m_Keys).Private();
        builder.Field("values", &SerializabledSortedDictionary::m_Values).Private();
    }

    auto begin() const { return m_Map.begin(); }
    auto end() const { return m_Map.end(); }
    int Count() const { return static_cast<int>(m_Map.size()); }

    /// Copies, in key order.
    std::vector<TKey> Keys() const { return Column<0, TKey>(); }
    std::vector<TValue> Values() const { return Column<1, TValue>(); }

    /// Null when the key is absent.
    const TValue* Find(const TKey& key) const {
        const auto found = m_Map.find(key);
        return found == m_Map.end() ? nullptr : &found->second;
    }

    /// Throws `KeyNotFoundError` when the key is absent.
    const TValue& At(const TKey& key) const {
        if (const TValue* value = Find(key))
            return *value;
        throw Base::KeyNotFoundError("The key is not in the sorted dictionary.");
    }

    bool ContainsKey(const TKey& key) const { return m_Map.contains(key); }
    bool TryGetValue(const TKey& key, TValue& value) const { return Detail::CopyFound(Find(key), value); }

    /// Throws `ArgumentError` when the key is present.
    void Add(const TKey& key, TValue value) {
        if (!m_Map.try_emplace(key, std::move(value)).second)
            throw Base::ArgumentError("The sorted dictionary already has an entry with this key.");
    }

    void Set(const TKey& key, TValue value) { m_Map.insert_or_assign(key, std::move(value)); }
    bool Remove(const TKey& key) { return m_Map.erase(key) != 0; }
    void Clear() { m_Map.clear(); }

    void OnBeforeSerialize() {
        m_Keys = Keys();
        m_Values = Values();
    }

    /// The surplus of the longer list is ignored. A repeated key throws, and leaves the pairs before it.
    void OnAfterDeserialize() {
        Clear();
        for (std::size_t i = 0; i < m_Keys.size() && i < m_Values.size(); ++i)
            Add(m_Keys[i], m_Values[i]);
    }

private:
    void OnBeforeSave() final { OnBeforeSerialize(); }
    void OnAfterLoad() final { OnAfterDeserialize(); }

    template <std::size_t Index, class T>
    std::vector<T> Column() const {
        std::vector<T> column;
        column.reserve(m_Map.size());
        for (const auto& pair : m_Map)
            column.push_back(std::get<Index>(pair));
        return column;
    }

    std::map<TKey, TValue> m_Map;
    std::vector<TKey> m_Keys;
    std::vector<TValue> m_Values;
};

} // namespace Qor
