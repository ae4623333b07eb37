#pragma once

#include "base/Bytes.h"

namespace Base {

/// A growing buffer with a length and a position. Shortening it keeps the memory, so it suits reuse.
/// One thread at a time; views and spans last until it grows.
class MemoryStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::size_t capacity) : m_Buffer(capacity) {}
    /// Starts with this content, at position 0.
    explicit MemoryStream(Bytes content) : m_Buffer(std::move(content)), m_Length(m_Buffer.size()) {}
    MemoryStream(const MemoryStream&) = default;
    MemoryStream(MemoryStream&& other) noexcept { Swap(other); }
    MemoryStream& operator=(MemoryStream other) noexcept {
        Swap(other);
        return *this;
    }

    std::size_t Length() const { return m_Length; }
    /// New bytes are zero. A position beyond the new length moves back to it.
    void SetLength(std::size_t length);

    std::size_t Position() const { return m_Position; }
    /// May lie beyond the end; a write there fills the gap with zeros.
    void SetPosition(std::size_t position) { m_Position = position; }

    std::size_t Capacity() const { return m_Buffer.size(); }
    void Reserve(std::size_t capacity);

    /// The whole capacity, of which the first `Length` bytes are the content.
    std::span<std::uint8_t> Buffer() { return m_Buffer; }
    ByteView View() const { return ByteView(m_Buffer).first(m_Length); }
    /// The content from the position on.
    ByteView Unread() const { return View().subspan(m_Position < m_Length ? m_Position : m_Length); }
    Bytes ToBytes() const { return {View().begin(), View().end()}; }

    /// Returns how many bytes there were to read.
    std::size_t Read(std::span<std::uint8_t> buffer);
    /// `bytes` may be a part of this stream.
    void Write(ByteView bytes);
    void WriteByte(std::uint8_t byte) { Write({&byte, 1}); }

private:
    /// Returns the former buffer if it had to be replaced.
    Bytes Grow(std::size_t capacity);
    void Swap(MemoryStream& other) noexcept;

    Bytes m_Buffer;
    std::size_t m_Length = 0;
    std::size_t m_Position = 0;
};

} // namespace Base
