#pragma once

#include "base/collections/NodeBlocks.h"
#include "base/text/Text.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <type_traits>
#include <utility>
#include <vector>

namespace Base {

/// How a table compares keys that are text.
enum class KeyComparison { Exact, IgnoreCase };

namespace Detail {

/// What `OrderedMap` and `OrderedSet` share: a list of entries, with nodes from blocks of its own, and an
/// open-addressed index into it.
template <class Key, class Entry, class Hash>
class OrderedTable {
    static constexpr bool HasTextKeys = std::is_same_v<Key, std::string>;
    static constexpr bool IsSet = std::is_same_v<Key, Entry>;
    using List = std::list<Entry, NodeAllocator<Entry>>;

public:
    using KeyView = std::conditional_t<HasTextKeys, std::string_view, const Key&>;
    using value_type = Entry;
    using const_iterator = List::const_iterator;
    using iterator = std::conditional_t<IsSet, const_iterator, typename List::iterator>;

    OrderedTable() = default;
    explicit OrderedTable(KeyComparison comparison)
        requires HasTextKeys
        : m_Comparison(comparison) {}

    OrderedTable(std::initializer_list<Entry> entries) { AddAll(entries); }
    OrderedTable(const OrderedTable& other) : m_Comparison(other.m_Comparison) { AddAll(other.m_Entries); }
    OrderedTable(OrderedTable&& other) noexcept : m_Comparison(other.m_Comparison) { Swap(other); }
    OrderedTable& operator=(OrderedTable other) noexcept {
        Swap(other);
        return *this;
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    std::size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }

    KeyComparison Comparison() const { return m_Comparison; }
    bool Contains(KeyView key) const { return FindEntry(key) != nullptr; }

    /// A key with the hash that this table gives it, as `Prefetch` returns it, for an insertion into the same
    /// table. A text key is held as a view, any other by value. One made empty is hashed when it is used.
    class Hashed {
    public:
        Hashed() = default;
        const auto& View() const { return m_Key; }

    private:
        friend OrderedTable;
        Hashed(KeyView key, std::uint32_t hash) : m_Key(key), m_Hash(hash) {}

        std::conditional_t<HasTextKeys, std::string_view, Key> m_Key{};
        std::uint32_t m_Hash = Vacant;
    };

    /// Starts fetching the slot where the key would be found. A table far larger than the cache spends most
    /// of an insertion waiting for that slot, so a caller who knows its next keys asks for them a few ahead,
    /// and adds each with what this gives.
    Hashed Prefetch(KeyView key) const {
        const Hashed hashed(key, HashOf(key));
        if (!m_Slots.empty())
            __builtin_prefetch(&m_Slots[Wrap(hashed.m_Hash)]);
        return hashed;
    }

    /// A copy, for walking while the table changes.
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(size());
        for (const Entry& entry : m_Entries)
            keys.push_back(KeyOf(entry));
        return keys;
    }

    /// False when the key is absent. The entry is destroyed last, so its destructor may use the table.
    bool Remove(KeyView key) {
        if (empty())
            return false;
        const std::size_t place = Probe(key, HashOf(key));
        if (m_Slots[place].hash == Vacant)
            return false;
        List removed(m_Entries.get_allocator());
        removed.splice(removed.end(), m_Entries, m_Slots[place].entry);
        Vacate(place);
        return true;
    }

    /// Gives the entries' memory back.
    void Clear() {
        List removed;
        removed.swap(m_Entries);
        std::ranges::fill(m_Slots, Slot{});
    }

    void Reserve(std::size_t count) {
        if (count <= m_Slots.size() / 2)
            return;
        std::size_t capacity = 8;
        while (capacity / 2 < count && capacity <= m_Slots.max_size())
            capacity *= 2;
        for (const Slot& slot : std::exchange(m_Slots, std::vector<Slot>(capacity))) {
            if (slot.hash != Vacant)
                Occupy(slot);
        }
    }

protected:
    Entry* FindEntry(KeyView key) const { return FindEntry(key, HashOf(key)); }

    /// The key's entry and whether it is new. The arguments are used only to make a new one.
    template <class... Args>
    std::pair<Entry*, bool> FindOrEmplace(KeyView key, Args&&... arguments) {
        return FindOrEmplaceHashed(key, HashOf(key), std::forward<Args>(arguments)...);
    }

    template <class... Args>
    std::pair<Entry*, bool> FindOrEmplace(const Hashed& key, Args&&... arguments) {
        const std::uint32_t hash = key.m_Hash != Vacant ? key.m_Hash : HashOf(key.m_Key);
        return FindOrEmplaceHashed(key.m_Key, hash, std::forward<Args>(arguments)...);
    }

private:
    static constexpr std::uint32_t Vacant = 0;

    struct Slot {
        std::uint32_t hash = Vacant;
        List::iterator entry;
    };

    static const Key& KeyOf(const Entry& entry) {
        if constexpr (IsSet)
            return entry;
        else
            return entry.first;
    }

    std::uint32_t HashOf(KeyView key) const {
        std::uint64_t hash = 0;
        if constexpr (HasTextKeys)
            hash = m_Comparison == KeyComparison::Exact ? TextHash{}(key) : HashIgnoreCase(key);
        else
            hash = Hash{}(key);
        // Numbers and pointers hash to themselves, and would crowd into a few slots unless mixed.
        hash = (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15;
        return static_cast<std::uint32_t>(hash >> 32) | 0x80000000;
    }

    bool Matches(const Entry& entry, KeyView key) const {
        if constexpr (HasTextKeys) {
            if (m_Comparison == KeyComparison::IgnoreCase)
                return EqualsIgnoreCase(KeyOf(entry), key);
        }
        return KeyOf(entry) == key;
    }

    std::size_t Wrap(std::size_t place) const { return place & (m_Slots.size() - 1); }

    /// The key's slot, or the vacant one that ends the search.
    std::size_t Probe(KeyView key, std::uint32_t hash) const {
        for (std::size_t place = Wrap(hash);; place = Wrap(place + 1)) {
            const Slot& slot = m_Slots[place];
            if (slot.hash == Vacant || (slot.hash == hash && Matches(*slot.entry, key)))
                return place;
        }
    }

    template <class... Args>
    std::pair<Entry*, bool> FindOrEmplaceHashed(KeyView key, std::uint32_t hash, Args&&... arguments) {
        if (Entry* entry = FindEntry(key, hash))
            return {entry, false};
        Reserve(size() + 1);
        const auto entry = m_Entries.emplace(m_Entries.end(), std::forward<Args>(arguments)...);
        Occupy({hash, entry});
        return {&*entry, true};
    }

    Entry* FindEntry(KeyView key, std::uint32_t hash) const {
        if (empty())
            return nullptr;
        const Slot& slot = m_Slots[Probe(key, hash)];
        return slot.hash == Vacant ? nullptr : &*slot.entry;
    }

    void Occupy(const Slot& slot) {
        std::size_t place = Wrap(slot.hash);
        while (m_Slots[place].hash != Vacant)
            place = Wrap(place + 1);
        m_Slots[place] = slot;
    }

    /// Later slots move back over the gap, which would otherwise end the search for them.
    void Vacate(std::size_t gap) {
        for (std::size_t next = Wrap(gap + 1); m_Slots[next].hash != Vacant; next = Wrap(next + 1)) {
            if (Wrap(next - m_Slots[next].hash) >= Wrap(next - gap))
                m_Slots[std::exchange(gap, next)] = m_Slots[next];
        }
        m_Slots[gap] = {};
    }

    template <class Range>
    void AddAll(const Range& entries) {
        Reserve(entries.size());
        for (const Entry& entry : entries)
            FindOrEmplace(KeyOf(entry), entry);
    }

    void Swap(OrderedTable& other) noexcept {
        m_Entries.swap(other.m_Entries);
        m_Slots.swap(other.m_Slots);
        std::swap(m_Comparison, other.m_Comparison);
    }

    List m_Entries;
    std::vector<Slot> m_Slots; // None, or a power of two of which at most half are occupied.
    KeyComparison m_Comparison = KeyComparison::Exact;
};

} // namespace Detail
} // namespace Base
