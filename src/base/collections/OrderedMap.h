#pragma once

#include "base/Error.h"
#include "base/collections/OrderedTable.h"

#include <optional>
#include <tuple>

namespace Base {

/// A hash map that is walked in the order in which its keys were added.
///
///     OrderedMap<std::string, int> sizes(KeyComparison::IgnoreCase);
///     sizes.Set("Hero", 3);
///     if (int* size = sizes.Find("HERO")) ...
///     for (const auto& [name, size] : sizes) ...
///
/// Adding, finding and removing take constant time. Entries never move, so a pointer or iterator lasts until
/// its own entry is removed. Text keys are looked up by view. Several threads may read while none writes.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap : public Detail::OrderedTable<Key, std::pair<const Key, Value>, Hash> {
    using Table = Detail::OrderedTable<Key, std::pair<const Key, Value>, Hash>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using Table::Table;
    using typename Table::Hashed;
    using typename Table::KeyView;

    /// Null when the key is absent.
    Value* Find(KeyView key) {
        auto* entry = this->FindEntry(key);
        return entry ? &entry->second : nullptr;
    }
    const Value* Find(KeyView key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    /// Throws KeyNotFoundError when the key is absent.
    Value& At(KeyView key) {
        if (Value* value = Find(key))
            return *value;
        if constexpr (std::is_same_v<Key, std::string>)
            throw KeyNotFoundError("The key \"" + std::string(key) + "\" is not in the table.");
        else
            throw KeyNotFoundError("The key is not in the table.");
    }
    const Value& At(KeyView key) const { return const_cast<OrderedMap*>(this)->At(key); }

    /// Adds a default value when the key is absent.
    Value& operator[](KeyView key) { return Emplace(key).first->second; }

    /// False, and no change, when the key is present.
    bool TryAdd(KeyView key, Value value) { return Emplace(key, std::move(value)).second; }

    /// Throws ArgumentError when the key is present. A key from this table's `Prefetch` is not hashed again.
    void Add(KeyView key, Value value) { Added(Emplace(key, std::move(value)).second); }
    void Add(const Hashed& key, Value value) { Added(Emplace(key, std::move(value)).second); }

    /// Adds or replaces. A key that is present keeps its place and its first spelling.
    void Set(KeyView key, Value value) {
        if (Value* present = Find(key))
            *present = std::move(value);
        else
            Emplace(key, std::move(value));
    }

    /// Removes an entry and hands over its value.
    std::optional<Value> Take(KeyView key) {
        auto* entry = this->FindEntry(key);
        if (!entry)
            return std::nullopt;
        std::optional<Value> value(std::move(entry->second));
        this->Remove(entry->first);
        return value;
    }

    /// A copy, for walking while the map changes.
    std::vector<Value> Values() const {
        std::vector<Value> values;
        values.reserve(this->size());
        for (const auto& entry : *this)
            values.push_back(entry.second);
        return values;
    }

private:
    static void Added(bool isNew) {
        if (!isNew)
            throw ArgumentError("The table already has an entry with this key.");
    }

    template <class... Args>
    auto Emplace(KeyView key, Args&&... arguments) {
        return this->FindOrEmplace(key, std::piecewise_construct, std::forward_as_tuple(key),
                                   std::forward_as_tuple(std::forward<Args>(arguments)...));
    }

    template <class... Args>
    auto Emplace(const Hashed& key, Args&&... arguments) {
        return this->FindOrEmplace(key, std::piecewise_construct, std::forward_as_tuple(key.View()),
                                   std::forward_as_tuple(std::forward<Args>(arguments)...));
    }
};

/// The keys of an `OrderedMap` without values.
template <class Key, class Hash = std::hash<Key>>
class OrderedSet : public Detail::OrderedTable<Key, Key, Hash> {
    using Table = Detail::OrderedTable<Key, Key, Hash>;

public:
    using key_type = Key;
    using Table::Table;
    using typename Table::KeyView;

    /// False, and no change, when the key is present.
    bool Add(KeyView key) { return this->FindOrEmplace(key, key).second; }

    /// The key as it was first spelled, or null.
    const Key* Find(KeyView key) const { return this->FindEntry(key); }
};

} // namespace Base
