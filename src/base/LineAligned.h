#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace Base {

/// The size of a cache line on the targets, and the alignment of what `AllocateLineAligned` returns.
inline constexpr std::size_t CacheLine = 64;

/// Memory that starts a cache line, for objects of which thousands are read every frame. It comes from the
/// ordinary heap with a line to spare, rather than from its aligned allocation: that splits off and frees the
/// unused head and tail of each block, so that the objects made one after another in a loop end up at uneven
/// distances, which the processor's stride prefetching cannot follow. Free it with `FreeLineAligned`. Throws
/// `std::bad_alloc` when there is no room, or when the size leaves none for the spare line.
inline void* AllocateLineAligned(std::size_t size) {
    // The ordinary heap aligns to at least two pointers (16 bytes here, 8 on 32-bit ARM), so the address
    // before the line has room for the block's own.
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(void*) * 2);
    if (size > SIZE_MAX - CacheLine)
        throw std::bad_alloc();
    void* const block = ::operator new(size + CacheLine);
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + CacheLine) & ~(CacheLine - 1);
    void** const line = reinterpret_cast<void**>(start);
    line[-1] = block;
    return line;
}

inline void FreeLineAligned(void* memory) noexcept {
    if (memory)
        ::operator delete(static_cast<void**>(memory)[-1]);
}

/// An allocator for containers and `std::allocate_shared` whose blocks start a cache line.
template <class T>
struct LineAlignedAllocator {
    using value_type = T;
    static_assert(alignof(T) <= CacheLine);

    LineAlignedAllocator() = default;
    template <class U>
    LineAlignedAllocator(const LineAlignedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > (SIZE_MAX - CacheLine) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLineAligned(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { FreeLineAligned(memory); }

    template <class U>
    bool operator==(const LineAlignedAllocator<U>&) const noexcept {
        return true;
    }
};

/// `std::make_shared`, but through `LineAlignedAllocator` for a type that asks for more than the heap's own
/// alignment, up to a line. One that asks for more still gets it, from the heap's aligned allocation.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__ && alignof(T) <= CacheLine)
        return std::allocate_shared<T>(LineAlignedAllocator<T>(), std::forward<Args>(args)...);
    else
        return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace Base
