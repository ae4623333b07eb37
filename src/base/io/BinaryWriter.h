#pragma once

#include "base/Bytes.h"

#include <type_traits>
#include <utility>

namespace Base {

/// Gathers bytes in the forms that `BinaryReader` reads.
///
///     BinaryWriter writer;
///     writer.Write<std::int32_t>(version);
///     writer.WriteText(name);
///     WriteAtomically(path, writer.View());
class BinaryWriter {
public:
    /// The type is always spelled out, because it is the format.
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Write(std::type_identity_t<T> value) {
        WriteBytes({reinterpret_cast<const std::uint8_t*>(&value), sizeof(T)});
    }

    void WriteBytes(ByteView bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    void WritePacked(std::uint32_t value);

    /// These two throw OverflowError beyond the range of a signed 32-bit number.
    void WriteText(std::string_view text);
    void WriteCount(std::size_t count);

    void Reserve(std::size_t size) { m_Bytes.reserve(size); }
    std::size_t Size() const { return m_Bytes.size(); }

    /// Valid until the next write.
    ByteView View() const { return m_Bytes; }
    /// Leaves the writer empty.
    Bytes Take() { return std::exchange(m_Bytes, {}); }

private:
    Bytes m_Bytes;
};

} // namespace Base
