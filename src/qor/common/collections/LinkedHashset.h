#pragma once

#include "qor/common/collections/LinkedTable.h"

#include <algorithm>
#include <initializer_list>

namespace Qor {

/// An ordered set that is added to, moved within and popped at either end in constant time. A walk throws if
/// the set changes under it. One thread at a time.
template <class T>
class LinkedHashset : public Detail::LinkedTable<T, T> {
    using End = Detail::LinkedTable<T, T>::End;

public:
    using Node = Detail::LinkedTable<T, T>::Node;

    LinkedHashset() = default;
    LinkedHashset(std::initializer_list<T> collection) { AddLastRange(collection); }
    explicit LinkedHashset(const std::ranges::input_range auto& collection) { AddLastRange(collection); }

    /// Null when the set is empty.
    const Node* First() const { return this->NodeAt(End::First); }
    const Node* Last() const { return this->NodeAt(End::Last); }

    bool Contains(const T& item) const { return this->FindItem(item) != nullptr; }

    /// False for an item that is present, which stays where it is.
    bool AddFirst(const T& item) { return this->Insert(item, item, End::First); }
    bool AddLast(const T& item) { return this->Insert(item, item, End::Last); }
    bool Add(const T& item) { return AddLast(item); }

    /// Returns how many were new.
    template <class Range = std::initializer_list<T>>
    int AddLastRange(const Range& collection) {
        int added = 0;
        for (const auto& item : collection)
            added += AddLast(item) ? 1 : 0;
        return added;
    }

    /// False when the item is absent.
    bool Remove(const T& item) {
        const bool isPresent = Contains(item);
        this->Take(item);
        return isPresent;
    }
    bool Pop(const T& item) { return Remove(item); }
    bool MoveToFirst(const T& item) { return this->Move(item, End::First); }

    /// These three give the default value when there is no such item.
    T PopFirst() { return this->TakeAt(End::First).second; }
    T PopLast() { return this->TakeAt(End::Last).second; }
    T Find(std::predicate<const T&> auto match) const {
        const auto found = std::ranges::find_if(*this, match);
        return found == this->end() ? T() : *found;
    }
};

} // namespace Qor
