#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Base {

/// A hash map that is walked in the order of its slots. A new key takes the slot that was freed last, or else
/// a new one at the end. One thread at a time.
template <class Key, class Value = std::monostate>
class SlotMap {
public:
    using Entry = std::pair<Key, Value>;

    std::size_t size() const { return m_Index.size(); }
    bool empty() const { return m_Index.empty(); }
    bool Contains(const Key& key) const { return m_Index.contains(key); }

    /// Adds or replaces. A key that is present keeps its slot.
    void Set(const Key& key, Value value = {}) {
        const auto [found, isNew] = m_Index.try_emplace(key);
        if (isNew)
            found->second = TakeSlot();
        m_Slots[found->second] = Entry(key, std::move(value));
    }

    /// Removes an entry and hands over its value.
    std::optional<Value> Take(const Key& key) {
        const auto node = m_Index.extract(key);
        if (!node)
            return std::nullopt;
        m_FreeSlots.push_back(node.mapped());
        return std::exchange(m_Slots[node.mapped()], std::nullopt)->second;
    }

    bool Remove(const Key& key) { return Take(key).has_value(); }
    void Clear() { *this = {}; }

    /// A copy, so the map may change during the walk.
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries;
        entries.reserve(size());
        for (const std::optional<Entry>& slot : m_Slots)
            if (slot)
                entries.push_back(*slot);
        return entries;
    }

private:
    std::size_t TakeSlot() {
        if (m_FreeSlots.empty()) {
            m_Slots.emplace_back();
            return m_Slots.size() - 1;
        }
        const std::size_t slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
        return slot;
    }

    std::vector<std::optional<Entry>> m_Slots;
    std::vector<std::size_t> m_FreeSlots;
    std::unordered_map<Key, std::size_t> m_Index;
};

} // namespace Base
