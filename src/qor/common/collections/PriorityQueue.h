#pragma once

#include "base/Error.h"

#include <utility>
#include <vector>

namespace Qor {

/// A heap that pops its greatest element, as `CompareTo` ranks them; the elements may be pointers to such
/// objects, or have `<` instead. One thread at a time.
///
/// Equal elements do not keep their order: a, b, c, d pop as a, b, d, c. The standard heap's order differs.
template <class T>
class PriorityQueue {
public:
    /// The room doubles as needed, so a queue that starts with none takes no element.
    explicit PriorityQueue(int capability) {
        if (capability < 0)
            throw Base::OutOfRangeError("capability");
        Resize(capability);
    }

    bool Empty() const { return m_Heap.empty(); }

    /// Never shrinks.
    void Resize(int newCapacity) {
        if (newCapacity > 0)
            m_Heap.reserve(newCapacity);
    }

    void Push(T ele) {
        if (m_Heap.capacity() == 0)
            throw Base::IndexError("The priority queue has no room.");
        m_Heap.push_back(std::move(ele));
        ShiftUp(m_Heap.size() - 1);
    }

    T Pop() {
        if (Empty())
            throw Base::IndexError("The priority queue is empty.");
        Swap(0, m_Heap.size() - 1);
        T top = std::move(m_Heap.back());
        m_Heap.pop_back();
        ShiftDown(0);
        return top;
    }

private:
    static std::size_t LeftChild(std::size_t pos) { return 2 * pos + 1; }
    static std::size_t RightChild(std::size_t pos) { return 2 * pos + 2; }
    static std::size_t Parent(std::size_t pos) { return (pos - 1) / 2; }
    bool IsLeaf(std::size_t pos) const { return pos >= m_Heap.size() / 2; }

    bool RanksAbove(std::size_t pos, std::size_t other) const {
        const T& a = m_Heap[pos];
        const T& b = m_Heap[other];
        if constexpr (requires { a.CompareTo(b); })
            return a.CompareTo(b) > 0;
        else if constexpr (requires { a->CompareTo(*b); })
            return Base::Require(a, "A queued element").CompareTo(Base::Require(b, "A queued element")) > 0;
        else if constexpr (requires { a->CompareTo(b); })
            return Base::Require(a, "A queued element").CompareTo(b) > 0;
        else
            return b < a;
    }

    void Swap(std::size_t pos1, std::size_t pos2) {
        if (pos1 != pos2)
            std::swap(m_Heap[pos1], m_Heap[pos2]);
    }

    void ShiftUp(std::size_t pos) {
        for (; pos != 0 && RanksAbove(pos, Parent(pos)); pos = Parent(pos))
            Swap(pos, Parent(pos));
    }

    void ShiftDown(std::size_t pos) {
        while (!IsLeaf(pos)) {
            std::size_t child = LeftChild(pos);
            if (RightChild(pos) < m_Heap.size() && RanksAbove(RightChild(pos), child))
                child = RightChild(pos);
            if (RanksAbove(pos, child))
                return;
            Swap(pos, child);
            pos = child;
        }
    }

    std::vector<T> m_Heap;
};

} // namespace Qor
