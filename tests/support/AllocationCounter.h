#pragma once

#include <cstddef>
#include <functional>

namespace Testing {

/// How many heap allocations `work` makes on the calling thread.
std::size_t CountAllocations(const std::function<void()>& work);

/// Whether `FailsAllocation` can make an allocation fail: not where the sanitizers own the allocator.
bool CanFailAllocations();

/// Runs `work` with its allocation number `nth` on the calling thread, counted from 0, throwing
/// `std::bad_alloc`. True when that allocation came and `work` let the exception out; false when `work` ended
/// first.
bool FailsAllocation(std::size_t nth, const std::function<void()>& work);

} // namespace Testing
