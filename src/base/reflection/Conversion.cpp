/*
 * Converts boxed numbers and texts to a requested number type. A number travels as `Number`, the
 * widest type of its family, and `Narrow` then checks it against the target; `Decimal` travels as
 * text instead, to keep digits that a double would lose. `WithNumberType` links the runtime kind
 * to the C++ type in the box, which each unchecked cast here relies on.
 */
#include "base/reflection/Conversion.h"

#include "base/Decimal.h"
#include "base/Error.h"
#include "base/reflection/Type.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"
#include "base/text/Unicode.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Base {
namespace {

/// Calls `visit` with a zero of the C++ type that boxes of `type` hold.
template <class Visit>
auto WithNumberType(const Type& type, Visit visit) {
    // An enumeration is treated as its underlying integer. Truth values and characters are no
    // numbers here and throw.
    switch (type.IsEnum() ? type.Shape().element.type->Kind() : type.Kind()) {
    case TypeKind::UInt8: return visit(std::uint8_t());
    case TypeKind::Int8: return visit(std::int8_t());
    case TypeKind::Int16: return visit(std::int16_t());
    case TypeKind::UInt16: return visit(std::uint16_t());
    case TypeKind::Int32: return visit(std::int32_t());
    case TypeKind::UInt32: return visit(std::uint32_t());
    case TypeKind::Int64: return visit(std::int64_t());
    case TypeKind::UInt64: return visit(std::uint64_t());
    case TypeKind::Float: return visit(float());
    case TypeKind::Double: return visit(double());
    default: throw InvalidCastError(type.FullName() + " is not a number.");
    }
}

template <class To, class From>
std::optional<To> Narrow(From number) {
    if constexpr (std::floating_point<To>) {
        return static_cast<To>(number);
    } else if constexpr (std::integral<From>) {
        // Compares by value across signs, so -1 does not pass as a large unsigned number.
        return std::in_range<To>(number) ? std::optional(static_cast<To>(number)) : std::nullopt;
    } else {
        // In the default rounding mode halves go to even: 2.5 gives 2 and 3.5 gives 4. The upper
        // bound is exclusive because 2 to the power of `digits` is exact in a double, while the
        // largest `std::int64_t` is not. For `std::uint8_t` the bound is 256: 255.4 fits as 255,
        // but 255.5 becomes 256 and is refused. NaN fails both comparisons.
        const double whole = std::nearbyint(number);
        const bool fits = whole >= static_cast<double>(std::numeric_limits<To>::min()) &&
                          whole < std::ldexp(1.0, std::numeric_limits<To>::digits);
        return fits ? std::optional(static_cast<To>(whole)) : std::nullopt;
    }
}

std::optional<Number> ParseFor(const Type& type, std::string_view text) {
    if (type.Kind() >= TypeKind::Float && type.IsNumber())
        return ParseNumber<double>(text);
    // Enumerator names match with case. An integer is accepted too, even if no enumerator has it;
    // the unsigned attempt at the end is for those above the range of `std::int64_t`.
    for (const auto& [name, number] : type.Enumerators())
        if (name == text)
            return number;
    if (const auto integer = ParseNumber<std::int64_t>(text))
        return *integer;
    return ParseNumber<std::uint64_t>(text);
}

/// Goes by the shortest text of a float, so that 0.1f gives 0.1 and not its binary neighbour.
template <class T>
Decimal ToDecimal(T number) {
    std::array<char, 400> text{};
    const char* end = nullptr;
    if constexpr (std::floating_point<T>)
        end = std::to_chars(text.begin(), text.end(), number, std::chars_format::fixed).ptr;
    else
        end = std::to_chars(text.begin(), text.end(), number).ptr;
    if (const auto decimal = Decimal::TryParse({text.data(), end}))
        return *decimal;
    throw OverflowError("System.Decimal holds only finite numbers.");
}

// Rounds on the text, using the last whole digit and the fraction: "13.5" looks at 3.5, which
// rounds to 4, so 1 is added and gives 14. "12.5" looks at 2.5, which rounds to 2, and stays 12.
// "-19.5" looks at 9.5, gets 10, and steps by -1 to -20.
Value FromDecimal(const Type& type, const Decimal& decimal) {
    const std::string text = decimal.ToString();
    if (type.Kind() == TypeKind::Float || type.Kind() == TypeKind::Double)
        return FromText(type, text);

    // A double has too few digits for the whole part, but enough to say which way the fraction rounds.
    const std::string whole = text.substr(0, text.find('.'));
    const double lastDigits = *ParseNumber<double>(text.substr(whole.size() - 1));
    const bool roundsAway = std::nearbyint(lastDigits) > whole.back() - '0';
    const Decimal step = ToDecimal(roundsAway ? (text.starts_with('-') ? -1 : 1) : 0);
    const std::string rounded = (*Decimal::TryParse(whole) + step).ToString();
    // Infinity stands for a whole number beyond 64 bits, so that `Narrow` refuses it and
    // `FromNumber` throws `OverflowError`.
    return FromNumber(type, ParseFor(type, rounded).value_or(std::numeric_limits<double>::infinity()));
}

} // namespace

Number ToNumber(const Value& value) {
    return WithNumberType(Require(value.GetType(), "The number"), [&]<class T>(T) -> Number {
        const T number = *static_cast<const T*>(value.Box().get());
        using Unsigned = std::conditional_t<std::same_as<T, std::uint64_t>, T, std::int64_t>;
        return static_cast<std::conditional_t<std::floating_point<T>, double, Unsigned>>(number);
    });
}

Value FromNumber(const Type& type, Number number) {
    return WithNumberType(type, [&]<class T>(T) {
        const std::optional<T> narrow = std::visit([](auto wide) { return Narrow<T>(wide); }, number);
        if (!narrow)
            throw OverflowError("The number is too large or too small for " + type.FullName() + ".");
        // The box holds the plain integer even when `type` is an enumeration; only the attached
        // type differs.
        return Value(std::make_shared<T>(*narrow), type);
    });
}

Value ConvertNumber(const Value& number, const Type& type) {
    const Type& from = Require(number.GetType(), "The number");
    if (&from == &type)
        return number;
    if (&from == &TypeOf<Decimal>())
        return FromDecimal(type, number.As<const Decimal&>());
    if (&type != &TypeOf<Decimal>())
        return FromNumber(type, ToNumber(number));
    return WithNumberType(
        from, [&]<class T>(T) { return Value::Of(ToDecimal(*static_cast<const T*>(number.Box().get()))); });
}

// Relies on the order of `TypeKind`, where wider numbers come later. Signed to unsigned is
// refused, so `Int16` does not widen to `UInt16`. `UInt8` stands before `Int8` and would pass as
// unsigned to signed, though 200 does not fit, hence `bothBytes`. Only range counts: `Int64`
// widens to `Float` despite lost digits.
bool CanWiden(const Type& from, const Type& to) {
    if (&to == &TypeOf<Decimal>())
        return from.IsNumber() && from.Kind() < TypeKind::Float;
    if (!from.IsNumber() || !to.IsNumber() || from.Kind() > to.Kind())
        return false;
    const auto isSigned = [](const Type& type) {
        return WithNumberType(type, []<class T>(T) { return std::is_signed_v<T>; });
    };
    const bool bothBytes = from.Kind() == TypeKind::UInt8 && to.Kind() == TypeKind::Int8;
    return !bothBytes && (isSigned(to) || !isSigned(from));
}

Value FromText(const Type& type, std::string_view text) {
    if (type.Kind() == TypeKind::String || type.Kind() == TypeKind::Any)
        return Value::Of(text);

    if (type.Kind() == TypeKind::Bool) {
        for (const bool truth : {true, false})
            if (EqualsIgnoreCase(Trim(text), truth ? "true" : "false"))
                return Value::Of(truth);
    } else if (type.Kind() == TypeKind::Char) {
        // Not trimmed, since a space is a valid character. A character outside the basic plane
        // takes two UTF-16 units and is refused.
        if (const std::u16string units = ToUtf16(text); units.size() == 1)
            return Value::Of(units[0]);
    } else if (&type == &TypeOf<Decimal>()) {
        if (const auto decimal = Decimal::TryParse(Trim(text)))
            return Value::Of(*decimal);
    } else if (type.IsNumber() || type.IsEnum()) {
        if (const auto number = ParseFor(type, Trim(text)))
            return FromNumber(type, *number);
    } else {
        throw InvalidCastError("A text cannot be converted to " + type.FullName() + ".");
    }
    throw ConversionError("'" + std::string(text) + "' is not a valid " + type.FullName() + ".");
}

} // namespace Base
