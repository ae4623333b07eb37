#pragma once

#include "base/Bytes.h"

#include <array>

namespace Qor::ResourceManagement {

/// A streaming reflected CRC-32; by default the one of ZIP and PNG. Any thread, one at a time for each
/// object.
class Crc32 {
public:
    using Table = std::array<std::uint32_t, 256>;
    using Digest = std::array<std::uint8_t, 4>;

    static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320;
    static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFF;

    Crc32() : Crc32(DefaultPolynomial, DefaultSeed) {}
    Crc32(std::uint32_t polynomial, std::uint32_t seed)
        : m_Hash(seed), m_Seed(seed), m_Table(InitializeTable(polynomial)) {}

    void Initialize() { m_Hash = m_Seed; }
    void HashCore(Base::ByteView buffer, std::size_t start, std::size_t length);
    Digest HashFinal() const { return UInit32ToBigEndianBytes(~m_Hash); }

    static std::uint32_t Compute(Base::ByteView buffer) { return Compute(DefaultSeed, buffer); }
    static std::uint32_t Compute(std::uint32_t seed, Base::ByteView buffer);
    static std::uint32_t Compute(std::uint32_t polynomial, std::uint32_t seed, Base::ByteView buffer);

    /// Only the default polynomial's table is shared.
    static std::shared_ptr<const Table> InitializeTable(std::uint32_t polynomial);

    /// Throws for a range outside the buffer.
    static std::uint32_t CalculateHash(const Table& table, std::uint32_t seed, Base::ByteView buffer,
                                       std::size_t start, std::size_t size);

    static Digest UInit32ToBigEndianBytes(std::uint32_t value);

private:
    std::uint32_t m_Hash;
    std::uint32_t m_Seed;
    std::shared_ptr<const Table> m_Table;
};

} // namespace Qor::ResourceManagement
