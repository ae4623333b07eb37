/*
 * Keeps a buffer whose size is the capacity, with m_Length marking how much of it is content and
 * m_Position where the next read or write starts. SetLength, Reserve and Write obtain room through
 * Grow.
 */
#include "base/io/MemoryStream.h"

#include "base/Error.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Base {

void MemoryStream::SetLength(std::size_t length) {
    Reserve(length);
    // Shortening leaves old bytes in the buffer, so they are cleared when the length grows over
    // them again.
    if (length > m_Length)
        std::memset(m_Buffer.data() + m_Length, 0, length - m_Length);
    m_Length = length;
    m_Position = std::min(m_Position, length);
}

void MemoryStream::Reserve(std::size_t capacity) {
    Grow(capacity);
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    const ByteView unread = Unread();
    const std::size_t count = std::min(buffer.size(), unread.size());
    std::copy_n(unread.begin(), count, buffer.begin());
    m_Position += count;
    return count;
}

void MemoryStream::Write(ByteView bytes) {
    if (bytes.empty())
        return;
    if (m_Position > m_Buffer.max_size() - bytes.size())
        throw OverflowError("The stream would be too long.");
    const std::size_t end = m_Position + bytes.size();
    const Bytes former = Grow(end); // Kept until the copy is done: `bytes` may point into it.
    // Fills the gap: with length 4 and position 10, bytes 4 to 9 become zero before the write.
    if (m_Position > m_Length)
        SetLength(m_Position);
    std::memmove(m_Buffer.data() + m_Position, bytes.data(), bytes.size());
    m_Position = end;
    m_Length = std::max(m_Length, end);
}

Bytes MemoryStream::Grow(std::size_t capacity) {
    if (capacity <= Capacity())
        return {};
    // Doubling keeps repeated small writes cheap: 300 asked of 256 gives 512, while 1000 gives
    // 1000.
    Bytes grown(std::max({capacity, Capacity() * 2, std::size_t{256}}));
    std::ranges::copy(View(), grown.begin());
    return std::exchange(m_Buffer, std::move(grown));
}

void MemoryStream::Swap(MemoryStream& other) noexcept {
    std::swap(m_Buffer, other.m_Buffer);
    std::swap(m_Length, other.m_Length);
    std::swap(m_Position, other.m_Position);
}

} // namespace Base
