#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace Qor::ResourceManagement::Detail {

/// Where a walk along bundle dependencies keeps its place. A catalogue's chain of dependencies can be longer
/// than any thread's stack is deep, so the walks push frames here instead of recursing.
///
/// Lives on the walker's stack. A walk no deeper than `InlineFrames` allocates nothing, which keeps the
/// collector's steady passes free of allocations; a deeper one takes the rest from the heap until it ends.
template <class Frame, std::size_t InlineFrames = 16>
class WalkStack {
public:
    WalkStack() { m_Frames.reserve(InlineFrames); }
    WalkStack(const WalkStack&) = delete;
    WalkStack& operator=(const WalkStack&) = delete;

    std::pmr::vector<Frame>* operator->() { return &m_Frames; }

private:
    alignas(Frame) std::array<std::byte, InlineFrames * sizeof(Frame)> m_Inline;
    std::pmr::monotonic_buffer_resource m_Memory{m_Inline.data(), m_Inline.size()};
    std::pmr::vector<Frame> m_Frames{&m_Memory};
};

} // namespace Qor::ResourceManagement::Detail
