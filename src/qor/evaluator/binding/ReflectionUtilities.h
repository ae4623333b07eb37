#pragma once

#include "base/reflection/Type.h"

namespace Torsk {

/// The language's operators on boxed values, and its reading and writing of members. Any thread.
///
/// Two numbers are converted to the later of their types in the order byte, signed byte, 16, 32 and 64 bits
/// (each signed, then unsigned), float, double, decimal; a value that does not fit throws `OverflowError`.
/// Integers compute in at least 32 bits and wrap, and their division by zero gives 0. For other operands, the
/// left one's type must have a static method such as "op_Addition".
class ReflectionUtilities {
public:
    /// No text that an expression builds may be longer: a short one can double a string again and again.
    static constexpr std::size_t MaxTextSize = 16 << 20;

    /// Joins the text forms when either is a string.
    static Base::Value OperatorAdd(const Base::Value& a, const Base::Value& b);
    static Base::Value OperatorSubtraction(const Base::Value& a, const Base::Value& b);
    static Base::Value OperatorMultiply(const Base::Value& a, const Base::Value& b);
    static Base::Value OperatorDivision(const Base::Value& a, const Base::Value& b);
    static Base::Value BitwiseOr(const Base::Value& left, const Base::Value& right);
    static Base::Value Negate(const Base::Value& operand);

    /// Throws `OverflowError` beyond `MaxTextSize`.
    static void Append(std::string& text, std::string_view more);

    /// Of a field and a property with one name, reading takes the field and writing the property. With a
    /// type and no instance the member is static. False when there is no such member.
    static bool TryGetMemberValue(const Base::Value& instance, std::string_view name, Base::Value& value);
    static bool TryGetMemberValue(const Base::Type& type, std::string_view name, Base::Value& value,
                                  const Base::Value& instance);
    static bool SetValue(const Base::Value& instance, std::string_view name, const Base::Value& value);
    static bool SetValue(const Base::Type& type, std::string_view name, const Base::Value& value,
                         const Base::Value& instance);
};

} // namespace Torsk
