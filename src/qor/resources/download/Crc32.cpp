/*
 * Computes a CRC-32 byte by byte through a 256-entry table, either in pieces with HashCore and
 * HashFinal or in one call with Compute. The running value is kept uninverted; only the results
 * are inverted.
 */
#include "qor/resources/download/Crc32.h"

#include "base/Error.h"
#include "base/Immortal.h"

namespace Qor::ResourceManagement {

namespace {

std::shared_ptr<const Crc32::Table> BuildTable(std::uint32_t polynomial) {
    auto table = std::make_shared<Crc32::Table>();
    for (std::uint32_t i = 0; i < table->size(); ++i) {
        std::uint32_t entry = i;
        // Entry 128 shifts down to 1 in seven steps, and the eighth leaves just the polynomial.
        for (int bit = 0; bit < 8; ++bit)
            entry = (entry >> 1) ^ (entry & 1 ? polynomial : 0);
        (*table)[i] = entry;
    }
    return table;
}

} // namespace

void Crc32::HashCore(Base::ByteView buffer, std::size_t start, std::size_t length) {
    m_Hash = CalculateHash(*m_Table, m_Hash, buffer, start, length);
}

std::uint32_t Crc32::Compute(std::uint32_t seed, Base::ByteView buffer) {
    return Compute(DefaultPolynomial, seed, buffer);
}

std::uint32_t Crc32::Compute(std::uint32_t polynomial, std::uint32_t seed, Base::ByteView buffer) {
    // The seed is the uninverted running value, so to continue from an earlier result pass its
    // complement.
    return ~CalculateHash(*InitializeTable(polynomial), seed, buffer, 0, buffer.size());
}

std::shared_ptr<const Crc32::Table> Crc32::InitializeTable(std::uint32_t polynomial) {
    static Base::Immortal<std::shared_ptr<const Table>> defaultTable(BuildTable(DefaultPolynomial));
    return polynomial == DefaultPolynomial ? *defaultTable : BuildTable(polynomial);
}

std::uint32_t Crc32::CalculateHash(const Table& table, std::uint32_t seed, Base::ByteView buffer,
                                   std::size_t start, std::size_t size) {
    // Compares by subtraction, as start + size could overflow: with 10 bytes, start 8 and size 3
    // fail because 3 > 2.
    if (start > buffer.size() || size > buffer.size() - start)
        throw Base::OutOfRangeError("size");
    for (const std::uint8_t byte : buffer.subspan(start, size))
        seed = table[(seed ^ byte) & 0xFF] ^ (seed >> 8);
    return seed;
}

Crc32::Digest Crc32::UInit32ToBigEndianBytes(std::uint32_t value) {
    const auto byte = [value](int shift) { return static_cast<std::uint8_t>(value >> shift); };
    // 0xCBF43926 becomes CB F4 39 26.
    return {byte(24), byte(16), byte(8), byte(0)};
}

} // namespace Qor::ResourceManagement
