#pragma once

#include "base/collections/OrderedMap.h"
#include "qor/common/collections/Null.h"
#include "qor/common/pools/SafeStaticPools.h"

namespace Qor {

/// A dictionary whose values can be walked, newest first, while entries come and go. A walk misses what is
/// added or removed ahead of it, and ends if the entry that it stands on is removed.
///
///     for (const auto& effect : effects)
///         effect->Apply(effects);
///
/// One thread at a time; all dictionaries of one type share a thread-safe pool of nodes.
template <class TKEY, class TValue>
class ModifiableDictionary {
    struct Node : std::enable_shared_from_this<Node> {
        TValue value{};
        Node* previous = nullptr;
        Node* next = nullptr;
        /// Changes when the node leaves a dictionary. Atomic, because another thread may be reusing the node
        /// by the time that a walk looks.
        std::atomic<std::uint32_t> stamp = 0;
    };
    using NodePool = SafeGenericPool<Node>;

public:
    /// Holds a copy of the value that it stands on, so the entry may be removed while that is in use.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TValue;
        using difference_type = std::ptrdiff_t;

        explicit Iterator(Node* node = nullptr) { StandOn(node); }

        const TValue& operator*() const { return m_Value; }
        Iterator& operator++() {
            StandOn(m_Node && m_Node->stamp == m_Stamp ? m_Node->next : nullptr);
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return m_Node == other.m_Node; }

    private:
        void StandOn(Node* node) {
            m_Node = node ? node->shared_from_this() : nullptr;
            if (node) {
                m_Stamp = node->stamp;
                m_Value = node->value;
            }
        }

        std::shared_ptr<Node> m_Node;
        std::uint32_t m_Stamp = 0;
        TValue m_Value{};
    };

    ModifiableDictionary() = default;
    ~ModifiableDictionary() { Clear(); }
    ModifiableDictionary(const ModifiableDictionary&) = delete;
    ModifiableDictionary& operator=(const ModifiableDictionary&) = delete;

    /// Whether anything has changed since the last walk began.
    bool IsDirty() const { return m_IsDirty; }

    Iterator begin() const {
        m_IsDirty = false;
        return Iterator(m_First);
    }
    Iterator end() const { return Iterator(); }

    /// The values, as a range that does nothing until it is walked.
    const ModifiableDictionary& Elements() const { return *this; }

    std::vector<TKEY> Keys() const { return m_Nodes.Keys(); }
    int Count() const { return static_cast<int>(m_Nodes.size()); }
    bool ContainsKey(const TKEY& key) const { return FindNode(key) != nullptr; }

    /// Throws `KeyNotFoundError` when the key is absent. Write with `AddOrUpdate`.
    const TValue& operator[](const TKEY& key) const { return m_Nodes.At(Detail::CheckedKey(key))->value; }

    bool TryGetValue(const TKEY& key, TValue& value) const {
        const Node* node = FindNode(key);
        return Detail::CopyFound(node ? &node->value : nullptr, value);
    }

    /// An entry that is present keeps its place.
    void AddOrUpdate(const TKEY& key, TValue value) {
        m_IsDirty = true;
        if (Node* node = FindNode(key))
            node->value = std::move(value);
        else
            Add(key, std::move(value));
    }

    /// Throws `ArgumentError` when the key is present.
    void Add(const TKEY& key, TValue value) {
        m_IsDirty = true;
        const std::shared_ptr<Node> node = NodePool::Get();
        node->value = std::move(value);
        m_Nodes.Add(Detail::CheckedKey(key), node);
        node->previous = nullptr;
        node->next = std::exchange(m_First, node.get());
        if (node->next)
            node->next->previous = node.get();
    }

    bool Remove(const TKEY& key) {
        const std::shared_ptr<Node> node = m_Nodes.Take(Detail::CheckedKey(key)).value_or(nullptr);
        if (!node)
            return false;
        m_IsDirty = true;
        ++node->stamp;
        (node->previous ? node->previous->next : m_First) = node->next;
        if (node->next)
            node->next->previous = node->previous;
        node->value = TValue();
        NodePool::Release(node);
        return true;
    }

    void Clear() {
        m_IsDirty = true;
        for (Node* node = std::exchange(m_First, nullptr); node; node = node->next)
            ++node->stamp;
        m_Nodes.Clear();
    }

private:
    Node* FindNode(const TKEY& key) const {
        const auto* node = m_Nodes.Find(Detail::CheckedKey(key));
        return node ? node->get() : nullptr;
    }

    Base::OrderedMap<TKEY, std::shared_ptr<Node>> m_Nodes;
    Node* m_First = nullptr;
    mutable bool m_IsDirty = false;
};

} // namespace Qor
