/*
 * Appends packed numbers, texts and counts, first refusing lengths that a signed 32-bit number
 * cannot hold.
 */
#include "base/io/BinaryWriter.h"

#include "base/Error.h"

namespace Base {
namespace {

std::uint32_t CheckedLength(std::size_t length) {
    if (!std::in_range<std::int32_t>(length))
        throw OverflowError("The length " + std::to_string(length) + " is too great to store.");
    return static_cast<std::uint32_t>(length);
}

} // namespace

void BinaryWriter::WritePacked(std::uint32_t value) {
    // The cast keeps the low eight bits, of which the top one marks that more follow: 300 becomes
    // 0xAC, 0x02.
    for (; value >= 0x80; value >>= 7)
        m_Bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
    m_Bytes.push_back(static_cast<std::uint8_t>(value));
}

void BinaryWriter::WriteText(std::string_view text) {
    WritePacked(CheckedLength(text.size()));
    WriteBytes(AsBytes(text));
}

void BinaryWriter::WriteCount(std::size_t count) {
    Write<std::uint32_t>(CheckedLength(count));
}

} // namespace Base
