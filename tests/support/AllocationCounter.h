#pragma once

#include <cstddef>
#include <functional>

namespace Testing {

/// How many heap allocations `work` makes on the calling thread.
std::size_t CountAllocations(const std::function<void()>& work);

} // namespace Testing
