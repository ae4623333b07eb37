#include "qor/evaluator/binding/ReflectionUtilities.h"

#include "base/Decimal.h"
#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "qor/evaluator/binding/TypeExtensions.h"

#include <fmt/format.h>

using namespace Base;

namespace Torsk {
namespace {

constexpr BindingFlags OperatorFlags = BindingFlags::Public | BindingFlags::Static;

bool IsNumericType(const Type& type) {
    return type.IsNumber() || &type == &TypeOf<Decimal>();
}

/// Kinds are numbered in the order of promotion, and a decimal's, which is that of a struct, comes last.
const Type& GetHigherPriorityType(const Type& a, const Type& b) {
    return a.Kind() > b.Kind() ? a : b;
}

template <class T, class Operation>
T Compute(T a, T b, Operation operation) {
    if constexpr (!std::integral<T>) {
        return operation(a, b);
    } else if constexpr (std::same_as<Operation, std::divides<>>) {
        if (std::is_signed_v<T> && b == T(-1)) // The least value would trap.
            return Compute(T(0), a, std::minus());
        return b == 0 ? 0 : a / b;
    } else {
        using Unsigned = std::make_unsigned_t<T>;
        return static_cast<T>(operation(static_cast<Unsigned>(a), static_cast<Unsigned>(b)));
    }
}

template <class Operation>
Value ComputeNumeric(const Value& left, const Value& right, Operation operation) {
    const Type& type = GetHigherPriorityType(*left.GetType(), *right.GetType());
    const Value a = ConvertNumber(left, type);
    const Value b = ConvertNumber(right, type);
    const auto in = [&]<class T>(T) { return Value::Of(Compute(a.As<T>(), b.As<T>(), operation)); };
    switch (type.Kind()) {
    case TypeKind::UInt32: return in(std::uint32_t());
    case TypeKind::Int64: return in(std::int64_t());
    case TypeKind::UInt64: return in(std::uint64_t());
    case TypeKind::Float: return in(float());
    case TypeKind::Double: return in(double());
    case TypeKind::Struct: return in(Decimal());
    default: return in(std::int32_t());
    }
}

Value CallOperator(std::string_view name, ValueList operands) {
    const Type& type = *operands.front().GetType();
    for (const bool widen : {false, true})
        for (const Method* method : type.Methods(OperatorFlags))
            if (method->name == name && method->Accepts(operands, widen))
                return method->Invoke({}, operands);
    throw InvalidOperationError(
        fmt::format("The type {} does not overload the '{}' operator.", type.FullName(), name));
}

void ThrowIfArgumentIsNull(const Value& a, const Value& b) {
    if (!a || !b)
        throw ArgumentNullError(a ? "b" : "a");
}

template <class Operation>
Value Arithmetic(const Value& a, const Value& b, Operation operation, std::string_view operatorName) {
    ThrowIfArgumentIsNull(a, b);
    if (IsNumericType(*a.GetType()) && IsNumericType(*b.GetType()))
        return ComputeNumeric(a, b, operation);
    return CallOperator(operatorName, {a, b});
}

bool IsString(const Value& value) {
    return value && value.GetType()->Kind() == TypeKind::String;
}

} // namespace

Value ReflectionUtilities::OperatorAdd(const Value& a, const Value& b) {
    if (!IsString(a) && !IsString(b))
        return Arithmetic(a, b, std::plus(), "op_Addition");

    ThrowIfArgumentIsNull(a, b);
    std::string text = a.ToString();
    Append(text, b.ToString());
    return Value::Of(std::move(text));
}

Value ReflectionUtilities::OperatorSubtraction(const Value& a, const Value& b) {
    return Arithmetic(a, b, std::minus(), "op_Subtraction");
}

Value ReflectionUtilities::OperatorMultiply(const Value& a, const Value& b) {
    return Arithmetic(a, b, std::multiplies(), "op_Multiply");
}

Value ReflectionUtilities::OperatorDivision(const Value& a, const Value& b) {
    return Arithmetic(a, b, std::divides(), "op_Division");
}

Value ReflectionUtilities::BitwiseOr(const Value& left, const Value& right) {
    const Type& type = Require(left.GetType(), "The left operand");
    if (const Type& other = Require(right.GetType(), "The right operand"); &other != &type)
        throw Error(fmt::format("Cannot apply bitwise or operation on different types {} and {}",
                                type.FullName(), other.FullName()));

    const Type& plain = type.IsEnum() ? *type.Shape().element.type : type;
    if (plain.Kind() == TypeKind::Int32 || plain.Kind() == TypeKind::Int64 ||
        plain.Kind() == TypeKind::UInt8) {
        const std::int64_t bits =
            std::get<std::int64_t>(ToNumber(left)) | std::get<std::int64_t>(ToNumber(right));
        return FromNumber(type.Kind() == TypeKind::UInt8 ? TypeOf<std::int32_t>() : type, bits);
    }
    if (plain.IsPrimitive())
        throw Error("Operator or not supported for type " + type.FullName());

    const Method* method = type.FindMethod("op_BitwiseOr", OperatorFlags);
    if (!method)
        throw Error("Cannot find bitwise or operator for type " + type.FullName());
    Value operands[] = {left, right};
    return method->Invoke({}, operands);
}

Value ReflectionUtilities::Negate(const Value& operand) {
    switch (Require(operand.GetType(), "The operand").Kind()) {
    case TypeKind::Int32:
    case TypeKind::Int64: return ComputeNumeric(Value::Of(0), operand, std::minus());
    case TypeKind::Float: return Value::Of(-operand.As<float>());
    case TypeKind::Double: return Value::Of(-operand.As<double>());
    default: return CallOperator("op_UnaryNegation", {operand});
    }
}

void ReflectionUtilities::Append(std::string& text, std::string_view more) {
    if (text.size() + more.size() > MaxTextSize)
        throw OverflowError(fmt::format("The text would be longer than {} bytes.", MaxTextSize));
    text += more;
}

bool ReflectionUtilities::TryGetMemberValue(const Value& instance, std::string_view name, Value& value) {
    return TryGetMemberValue(Require(instance.GetType(), "The object"), name, value, instance);
}

bool ReflectionUtilities::TryGetMemberValue(const Type& type, std::string_view name, Value& value,
                                            const Value& instance) {
    const Property* property = nullptr;
    const Field* field = nullptr;
    TypeExtensions::GetPropertyOrField(type, name, property, field, instance);
    if (field)
        value = field->Reach(instance);
    else
        value = property ? property->Get(instance) : Value();
    return field || property;
}

bool ReflectionUtilities::SetValue(const Value& instance, std::string_view name, const Value& value) {
    return SetValue(Require(instance.GetType(), "The object"), name, value, instance);
}

bool ReflectionUtilities::SetValue(const Type& type, std::string_view name, const Value& value,
                                   const Value& instance) {
    const Property* property = nullptr;
    const Field* field = nullptr;
    TypeExtensions::GetPropertyOrField(type, name, property, field, instance);
    if (property)
        property->Set(instance, value);
    else if (field)
        field->Set(instance, value);
    return field || property;
}

} // namespace Torsk
