#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QOR_NODE_BLOCKS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QOR_NODE_BLOCKS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef QOR_NODE_BLOCKS_POISON
#define QOR_NODE_BLOCKS_POISON(address, size) ((void)(address), (void)(size))
#define QOR_NODE_BLOCKS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Base::Detail {

/// Nodes of one size for one container: carved from blocks that grow with it, and the nodes of removed
/// entries kept for the next ones. Reading a catalogue makes a hundred thousand entries at once, and a heap
/// allocation for each was a large share of that time. Nothing goes back to the heap before the last
/// container that shares the blocks is gone. One thread at a time, like the container's writes. Under the
/// address sanitizer a node that is not handed out is poisoned, so that a pointer kept past its entry's
/// removal is still caught.
class NodeBlocks {
public:
    NodeBlocks(std::size_t size, std::size_t alignment)
        : m_Alignment(std::max({alignment, alignof(Vacant), alignof(Block)})),
          m_Stride(RoundUp(std::max(size, sizeof(Vacant)))),
          m_Start(RoundUp(sizeof(Block))) {}
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() {
        while (m_Last) {
            Block* block = std::exchange(m_Last, m_Last->previous);
            QOR_NODE_BLOCKS_UNPOISON(block, m_Start + block->count * m_Stride);
            ::operator delete(block, std::align_val_t(m_Alignment));
        }
    }

    /// Whether a node of this size and alignment fits.
    bool Fits(std::size_t size, std::size_t alignment) const {
        return size <= m_Stride && m_Alignment % alignment == 0;
    }

    void* Take() {
        void* node = m_Vacant;
        if (node) {
            QOR_NODE_BLOCKS_UNPOISON(node, m_Stride);
            m_Vacant = m_Vacant->next;
        } else {
            if (m_Next == m_End)
                Grow();
            node = std::exchange(m_Next, m_Next + m_Stride);
            QOR_NODE_BLOCKS_UNPOISON(node, m_Stride);
        }
        return node;
    }

    void Give(void* node) noexcept {
        m_Vacant = ::new (node) Vacant{m_Vacant};
        QOR_NODE_BLOCKS_POISON(node, m_Stride);
    }

private:
    static constexpr std::size_t FirstBlock = 4;
    static constexpr std::size_t LargestBlock = 4096;

    struct Vacant {
        Vacant* next;
    };

    /// Each block begins with this, and its nodes follow.
    struct Block {
        Block* previous;
        std::size_t count;
    };

    std::size_t RoundUp(std::size_t size) const {
        return (size + m_Alignment - 1) / m_Alignment * m_Alignment;
    }

    /// Each block holds as many nodes as all before it, up to a limit, so a large table makes few blocks and
    /// a small one wastes little.
    void Grow() {
        const std::size_t count = std::clamp(m_Count, FirstBlock, LargestBlock);
        void* memory = ::operator new(m_Start + count * m_Stride, std::align_val_t(m_Alignment));
        m_Last = ::new (memory) Block{m_Last, count};
        m_Next = static_cast<std::byte*>(memory) + m_Start;
        m_End = m_Next + count * m_Stride;
        m_Count += count;
        QOR_NODE_BLOCKS_POISON(m_Next, count * m_Stride);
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

/// Gives single nodes from `NodeBlocks`, made at the first request and sized for the type that asks first;
/// anything else comes from the heap. A copy shares the blocks, so a list that splices into another must be
/// made with a copy of the other's allocator after that list has allocated; a copied container gets blocks of
/// its own.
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
        if (count == 1 && !m_Blocks)
            m_Blocks = std::make_shared<NodeBlocks>(sizeof(T), alignof(T));
        if (!IsBlockNode(count))
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(m_Blocks->Take());
    }

    void deallocate(T* node, std::size_t count) noexcept {
        if (!IsBlockNode(count))
            return std::allocator<T>().deallocate(node, count);
        m_Blocks->Give(node);
    }

    const std::shared_ptr<NodeBlocks>& Blocks() const { return m_Blocks; }

    template <class U>
    bool operator==(const NodeAllocator<U>& other) const noexcept {
        return m_Blocks == other.Blocks();
    }

private:
    bool IsBlockNode(std::size_t count) const {
        return count == 1 && m_Blocks && m_Blocks->Fits(sizeof(T), alignof(T));
    }

    std::shared_ptr<NodeBlocks> m_Blocks;
};

} // namespace Base::Detail
