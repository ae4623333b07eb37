#pragma once

#include "base/Bytes.h"

#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

namespace Base {

static_assert(std::endian::native == std::endian::little, "Numbers are copied as they lie in memory.");

/// Reads what `BinaryWriter` writes, from bytes that the caller keeps alive and need not trust: running past
/// the end, or a length that the remaining bytes cannot hold, throws InvalidDataError.
///
///     BinaryReader reader(bytes);
///     std::vector<float> weights(reader.ReadCount(sizeof(float)));
///     for (float& weight : weights)
///         weight = reader.Read<float>();
class BinaryReader {
public:
    explicit BinaryReader(ByteView bytes) : m_Bytes(bytes) {}
    explicit BinaryReader(Bytes&&) = delete;

    std::size_t Position() const { return m_Position; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }
    void Seek(std::uint64_t position);

    /// Little-endian. A bool is one byte, true unless zero.
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    T Read() {
        if constexpr (std::is_same_v<T, bool>) {
            return Read<std::uint8_t>() != 0;
        } else {
            T value;
            std::memcpy(&value, ReadBytes(sizeof(T)).data(), sizeof(T));
            return value;
        }
    }

    /// The result points into the input.
    ByteView ReadBytes(std::uint64_t count) {
        if (count > Remaining())
            ThrowPastEnd();
        const ByteView bytes = m_Bytes.subspan(m_Position, static_cast<std::size_t>(count));
        m_Position += bytes.size();
        return bytes;
    }

    /// Groups of seven bits, lowest first, in at most five bytes.
    std::uint32_t ReadPacked();

    /// A packed length and that many bytes, which are not checked to be UTF-8.
    std::string_view ReadTextView() { return AsText(ReadBytes(ReadPacked())); }
    std::string ReadText() { return std::string(ReadTextView()); }

    /// A signed 32-bit count of items that each take at least `itemSize` of the remaining bytes.
    std::size_t ReadCount(std::size_t itemSize = 1) { return CheckCount(Read<std::int32_t>(), itemSize); }

    /// The same check for a count that was stored in another way.
    std::size_t CheckCount(std::int64_t count, std::size_t itemSize = 1) const;

private:
    [[noreturn]] static void ThrowPastEnd();

    ByteView m_Bytes;
    std::size_t m_Position = 0;
};

} // namespace Base
