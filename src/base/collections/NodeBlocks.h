#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Base::Detail {

/// Nodes of one size for one container: carved from blocks that grow with it, and the nodes of removed
/// entries kept for the next ones. Reading a catalogue makes a hundred thousand entries at once, and a heap
/// allocation for each was a large share of that time. Nothing goes back to the heap before the last
/// container that shares the blocks is gone. One thread at a time, like the container's writes.
class NodeBlocks {
public:
    NodeBlocks(std::size_t size, std::size_t alignment)
        : m_Alignment(std::max({alignment, alignof(Vacant), alignof(Block)})),
          m_Stride(RoundUp(std::max(size, sizeof(Vacant)))),
          m_Start(RoundUp(sizeof(Block))) {}
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() {
        while (m_Last)
            ::operator delete(std::exchange(m_Last, m_Last->previous), std::align_val_t(m_Alignment));
    }

    void* Take() {
        if (m_Vacant)
            return std::exchange(m_Vacant, m_Vacant->next);
        if (m_Next == m_End)
            Grow();
        return std::exchange(m_Next, m_Next + m_Stride);
    }

    void Give(void* node) noexcept { m_Vacant = ::new (node) Vacant{m_Vacant}; }

private:
    static constexpr std::size_t FirstBlock = 4;
    static constexpr std::size_t LargestBlock = 4096;

    struct Vacant {
        Vacant* next;
    };

    /// Each block begins with this, and its nodes follow.
    struct Block {
        Block* previous;
    };

    std::size_t RoundUp(std::size_t size) const {
        return (size + m_Alignment - 1) / m_Alignment * m_Alignment;
    }

    /// Each block holds as many nodes as all before it, up to a limit, so a large table makes few blocks and
    /// a small one wastes little.
    void Grow() {
        const std::size_t count = std::clamp(m_Count, FirstBlock, LargestBlock);
        void* memory = ::operator new(m_Start + count * m_Stride, std::align_val_t(m_Alignment));
        m_Last = ::new (memory) Block{m_Last};
        m_Next = static_cast<std::byte*>(memory) + m_Start;
        m_End = m_Next + count * m_Stride;
        m_Count += count;
    }

    std::size_t m_Alignment;
    std::size_t m_Stride;
    std::size_t m_Start;
    Block* m_Last = nullptr;
    std::byte* m_Next = nullptr;
    std::byte* m_End = nullptr;
    std::size_t m_Count = 0;
    Vacant* m_Vacant = nullptr;
};

/// Gives single nodes from `NodeBlocks`, made at the first request. A copy shares them, so lists that splice
/// into each other must be made with one allocator; a copied container gets blocks of its own.
template <class T>
class NodeAllocator {
public:
    using value_type = T;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    NodeAllocator() = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>& other) noexcept : m_Blocks(other.Blocks()) {}

    NodeAllocator select_on_container_copy_construction() const { return {}; }

    T* allocate(std::size_t count) {
        if (count != 1)
            return std::allocator<T>().allocate(count);
        if (!m_Blocks)
            m_Blocks = std::make_shared<NodeBlocks>(sizeof(T), alignof(T));
        return static_cast<T*>(m_Blocks->Take());
    }

    void deallocate(T* node, std::size_t count) noexcept {
        if (count != 1)
            return std::allocator<T>().deallocate(node, count);
        m_Blocks->Give(node);
    }

    const std::shared_ptr<NodeBlocks>& Blocks() const { return m_Blocks; }

    template <class U>
    bool operator==(const NodeAllocator<U>& other) const noexcept {
        return m_Blocks == other.Blocks();
    }

private:
    std::shared_ptr<NodeBlocks> m_Blocks;
};

} // namespace Base::Detail
