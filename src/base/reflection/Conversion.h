#pragma once

#include "base/reflection/Value.h"

#include <string_view>
#include <variant>

namespace Base {

/// Any primitive number, in the widest type of its family.
using Number = std::variant<std::int64_t, std::uint64_t, double>;

/// Of a number or an enumeration. Throws `InvalidCastError` for anything else.
Number ToNumber(const Value& value);

/// A value of a number or enumeration type. A fraction is rounded, halves to even. Throws `OverflowError`
/// when the type cannot hold the number.
Value FromNumber(const Type& type, Number number);

/// The same from one boxed number to another; either may also be a `Decimal`.
Value ConvertNumber(const Value& number, const Type& type);

/// Whether `to` is a number type that covers the range of `from`.
bool CanWiden(const Type& from, const Type& to);

/// Reads a text, truth value, character, number or enumerator. Throws `ConversionError` for a text that is
/// none, `OverflowError` for a number out of range, and `InvalidCastError` for any other type.
Value FromText(const Type& type, std::string_view text);

} // namespace Base
