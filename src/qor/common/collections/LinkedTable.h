/*
 * Keeps entries in a hash map and chains the same entries into a doubly linked list, so lookups go
 * by key and walks go by order. The map owns the nodes and the list only points into it, which
 * works because an `unordered_map` does not move its elements when it rehashes. Inserting, moving
 * and taking update both together. Each change to the chain raises `m_Version`, which iterators
 * compare with their own copy.
 */
#pragma once

#include "qor/common/collections/Null.h"

#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace Qor::Detail {

/// What `LinkedDictionary` and `LinkedHashset` share: a hash map whose entries are also chained in an order.
template <class Key, class Item>
class LinkedTable {
public:
    /// Lasts until its entry is removed.
    class Node {
    public:
        explicit Node(Item value) : m_Value(std::move(value)) {}

        const Item& Value() const { return m_Value; }
        const Node* Previous() const { return m_Previous; }
        const Node* Next() const { return m_Next; }

    private:
        friend class LinkedTable;

        Item m_Value;
        // Points at the key in the node's own map entry, so that `TakeAt` can get from an end of
        // the list back to the map.
        const Key* m_Key = nullptr;
        Node* m_Previous = nullptr;
        Node* m_Next = nullptr;
    };

    /// Throws `InvalidOperationError` once the collection has changed.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const LinkedTable& table)
            : m_Table(&table), m_Node(table.m_First), m_Version(table.m_Version) {}

        const Item& operator*() const { return Checked().Value(); }
        Iterator& operator++() {
            m_Node = Checked().Next();
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }
        // Compares nodes alone: a walk ends when `m_Node` is null, as it is in `end`. A change
        // shows only at the next `*` or `++`.
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }

    private:
        const Node& Checked() const {
            // Tested before `m_Node` is touched, since a change may have destroyed that node. An
            // end iterator must not get here.
            if (m_Table->m_Version != m_Version)
                throw Base::InvalidOperationError("The collection was changed during a walk over it.");
            return *m_Node;
        }

        const LinkedTable* m_Table = nullptr;
        const Node* m_Node = nullptr;
        std::uint64_t m_Version = 0;
    };

    using value_type = Item;
    using const_iterator = Iterator;

    LinkedTable() = default;
    LinkedTable(const LinkedTable&) = delete;
    LinkedTable& operator=(const LinkedTable&) = delete;

    Iterator begin() const { return Iterator(*this); }
    Iterator end() const { return {}; }
    int Count() const { return static_cast<int>(m_Nodes.size()); }

    /// False when the key is absent. Allocates nothing.
    bool MoveToLast(const Key& key) { return Move(key, End::Last); }

    void Clear() {
        ++m_Version;
        m_First = m_Last = nullptr;
        // The member is emptied before the old entries are destroyed, so an item's destructor that
        // calls back finds an empty table.
        std::exchange(m_Nodes, {}).clear();
    }

protected:
    enum class End { First, Last };

    const Node* NodeAt(End end) const { return end == End::First ? m_First : m_Last; }

    const Item* FindItem(const Key& key) const {
        const auto found = m_Nodes.find(CheckedKey(key));
        return found == m_Nodes.end() ? nullptr : &found->second.m_Value;
    }

    /// False, and no change, when the key is present.
    bool Insert(const Key& key, Item item, End end) {
        const auto [entry, isNew] = m_Nodes.try_emplace(CheckedKey(key), std::move(item));
        if (isNew) {
            entry->second.m_Key = &entry->first;
            Link(entry->second, end);
        }
        return isNew;
    }

    bool Move(const Key& key, End end) {
        const auto found = m_Nodes.find(CheckedKey(key));
        if (found == m_Nodes.end())
            return false;
        // Done even when the entry is already at that end, so the version rises by two, say from 5
        // to 7, and a walk in progress throws.
        Unlink(found->second);
        Link(found->second, end);
        return true;
    }

    /// The key and item of the removed entry; the default values when there is none.
    std::pair<Key, Item> Take(const Key& key) {
        // `extract` detaches the entry without relocating it, so its node can still be unlinked,
        // and `key` may be the entry's own key, as it is from `TakeAt`.
        const auto entry = m_Nodes.extract(CheckedKey(key));
        if (!entry)
            return {};
        Unlink(entry.mapped());
        return {std::move(entry.key()), std::move(entry.mapped().m_Value)};
    }

    std::pair<Key, Item> TakeAt(End end) {
        return m_First ? Take(*NodeAt(end)->m_Key) : std::pair<Key, Item>();
    }

private:
    // With a and b chained, linking c at `Last` sets its previous to b, then b's next and `m_Last`
    // to c. In an empty table both neighbours are null, so the node becomes first and last.
    void Link(Node& node, End end) {
        ++m_Version;
        node.m_Previous = end == End::Last ? m_Last : nullptr;
        node.m_Next = end == End::First ? m_First : nullptr;
        (node.m_Previous ? node.m_Previous->m_Next : m_First) = &node;
        (node.m_Next ? node.m_Next->m_Previous : m_Last) = &node;
    }

    // Taking b out of a, b, c joins a to c; taking a out makes b the first. The node's own
    // pointers stay as they were until `Link` sets them again.
    void Unlink(Node& node) {
        ++m_Version;
        (node.m_Previous ? node.m_Previous->m_Next : m_First) = node.m_Next;
        (node.m_Next ? node.m_Next->m_Previous : m_Last) = node.m_Previous;
    }

    std::unordered_map<Key, Node> m_Nodes;
    Node* m_First = nullptr;
    Node* m_Last = nullptr;
    std::uint64_t m_Version = 0;
};

} // namespace Qor::Detail
