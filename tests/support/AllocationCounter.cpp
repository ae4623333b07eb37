/*
 * Replaces the global operator new, or hooks into the sanitizers, to count allocations per thread
 * and to make a chosen one fail. The two test functions only read the counter and set the mark
 * that operator new compares it with.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {
constexpr std::size_t Never = std::numeric_limits<std::size_t>::max();
thread_local std::size_t t_Allocations = 0;
// The counter value at which operator new throws. Never means that no failure is pending.
thread_local std::size_t t_FailingAllocation = Never;
} // namespace

#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)

// The sanitizers own the allocator, and report each allocation here.
extern "C" void __sanitizer_malloc_hook(const volatile void*, std::size_t) {
    ++t_Allocations;
}

bool Testing::CanFailAllocations() {
    return false;
}

#else

void* operator new(std::size_t size) {
    if (t_Allocations++ == t_FailingAllocation) {
        // Cleared before throwing, so later allocations succeed and FailsAllocation can tell that
        // its failure came.
        t_FailingAllocation = Never;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

bool Testing::CanFailAllocations() {
    return true;
}

#endif

std::size_t Testing::CountAllocations(const std::function<void()>& work) {
    const std::size_t before = t_Allocations;
    work();
    return t_Allocations - before;
}

bool Testing::FailsAllocation(std::size_t nth, const std::function<void()>& work) {
    // With 10 allocations counted so far and nth 2, the mark is 12 and the third allocation from
    // here throws.
    t_FailingAllocation = t_Allocations + nth;
    try {
        work();
    } catch (const std::bad_alloc&) {
        const bool cameThere = t_FailingAllocation == Never;
        t_FailingAllocation = Never;
        if (cameThere)
            return true;
        // A bad_alloc that came while the mark was still pending has another cause, so it goes on
        // to the caller.
        throw;
    }
    t_FailingAllocation = Never;
    return false;
}
