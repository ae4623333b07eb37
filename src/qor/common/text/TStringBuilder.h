#pragma once

#include "qor/common/text/NumberText.h"

#include <cstdint>
#include <string>

namespace Qor {

/// Builds a text in place, numbers included, and hands it out without a copy.
///
///     auto path = TStringBuilderCache::Acquire();
///     Open(path->Append(folder).Append('/').Append(index).ToString());
///     path->Dispose();
///
/// One thread at a time. Sizes are in bytes.
class TStringBuilder {
public:
    static constexpr int DefaultCapacity = 16;
    static constexpr int WarningCapacity = 8096;
    static constexpr char FillChar = ' ';
    static constexpr std::uint32_t FloatAccuracy = 3;
    static constexpr std::uint32_t DoubleAccuracy = 9;
    static constexpr int FloatMaxAccuracy = 7;
    static constexpr int DoubleMaxAccuracy = 15;

    explicit TStringBuilder(int capacity = DefaultCapacity);
    explicit TStringBuilder(std::string_view value, int capacity = DefaultCapacity);
    TStringBuilder(std::string_view value, int startIndex, int length, int capacity);

    int Size() const { return static_cast<int>(m_Buffer.size()); }
    /// Cuts the text, or pads it with blanks. Throws for a size beyond the capacity.
    void SetSize(int size);

    int Capacity() const { return m_Capacity; }
    /// At least doubles when it grows. Reaching `WarningCapacity` is logged as an error.
    void EnsureCapacity(int capacity);

    TStringBuilder& Append(char value) { return Append(std::string_view(&value, 1)); }
    TStringBuilder& Append(std::string_view value);
    TStringBuilder& Append(const char* value) { return value ? Append(std::string_view(value)) : *this; }
    TStringBuilder& Append(std::string_view value, int startIndex, int length);

    template <std::integral T>
    TStringBuilder& Append(T value) {
        if constexpr (std::same_as<T, bool>) {
            return Append(value ? "true" : "false");
        } else {
            // A number asks for room for a sign whether it has one or not, so that the capacity grows at the
            // same appends whatever the sign.
            const NumberText text(+value);
            const std::string_view digits = text.View();
            EnsureCapacity(Size() + static_cast<int>(digits.size()) + (digits.front() == '-' ? 0 : 1));
            return Append(digits);
        }
    }

    /// Up to `precision` fraction digits, as far as the type's significant digits reach; further ones are cut
    /// off. `trimZero` drops trailing zeros, but never those of a fraction that is zero.
    TStringBuilder& Append(float value, std::uint32_t precision = FloatAccuracy, bool trimZero = true);
    TStringBuilder& Append(double value, std::uint32_t precision = DoubleAccuracy, bool trimZero = true);

    void Clear() { m_Buffer.clear(); }

    /// The builder's own storage: it changes with the builder.
    const std::string& ToString() const { return m_Buffer; }

    /// Gives the builder back to the calling thread's cache, if it came from there.
    void Dispose();

    static std::uint64_t PowerOfTen(std::uint32_t num);

private:
    std::string m_Buffer;
    int m_Capacity;
};

} // namespace Qor
