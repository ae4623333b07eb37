/*
 * Implements boxed values: choosing the type under which an object is boxed, converting and
 * casting it, and turning it into text. `Cast` is the checked way to the object, testing for
 * presence, type and usability in that order. `ToString` works from the kind of the type down to
 * its bare name.
 */
#include "base/reflection/Value.h"

#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Type.h"
#include "base/text/Format.h"
#include "base/text/Unicode.h"

namespace Base {
namespace {

[[noreturn]] void ThrowCast(const Type& from, const Type& to) {
    throw InvalidCastError("A " + from.FullName() + " cannot be cast to " + to.FullName() + ".");
}

// The first enumerator with an equal number gives its name. Plain numbers have no enumerators and,
// like an enumeration's unnamed values, are written as digits.
std::string NumberText(const Value& value) {
    const Number number = ToNumber(value);
    for (const auto& [name, enumerator] : value.GetType()->Enumerators())
        if (number == Number(enumerator))
            return name;
    return std::visit([](auto wide) { return ToText(wide); }, number);
}

} // namespace

// The box shares ownership with `object` but points at `whole`, the start of the complete object,
// as later upcasts begin from the actual type. If that type is unregistered, or registered without
// a path to `declared`, the declared type is kept.
Value Detail::BoxMostDerived(const std::shared_ptr<void>& object, const Type& declared, void* whole,
                             const std::type_info& actual) {
    const Type* type = Type::Find(actual);
    return type && declared.IsAssignableFrom(*type) ? Value({object, whole}, *type) : Value(object, declared);
}

Value Detail::Widen(const Value& value, const Type& target) {
    if (value.GetType() == &target)
        return value;
    if (!CanWiden(*value.GetType(), target))
        ThrowCast(*value.GetType(), target);
    return ConvertNumber(value, target);
}

// A type with another general form gives an empty value here, whereas `ItemsOf` throws for a
// mismatch.
Value Detail::ToGeneral(const Value& value, const Type& general) {
    if (!value)
        return {};
    const TypeShape& shape = value.GetType()->Shape();
    return shape.general == &general ? shape.toGeneral(value.Box().get()) : Value();
}

bool Detail::IsInstance(const Value& value, const Type& target) {
    return value && target.IsAssignableFrom(*value.GetType());
}

std::pair<const void*, std::size_t> Detail::ItemsOf(const Value& value, const Type& sequence) {
    // No value reads as a sequence of no items.
    if (!value)
        return {};
    const TypeShape& shape = value.GetType()->Shape();
    if (shape.sequence != &sequence)
        ThrowCast(*value.GetType(), sequence);
    return {shape.items(value.Box().get()), shape.count(value.Box().get())};
}

void* Value::Cast(const Type& target) const {
    if (!m_Type)
        throw NullReferenceError("A " + target.FullName() + " is required, and there is none.");
    // The root type is described by `Value` itself, so the result is this box and not its content,
    // and is valid only as long as this `Value`.
    if (target.Kind() == TypeKind::Any)
        return const_cast<Value*>(this);
    void* object = m_Type->Upcast(m_Box.get(), target);
    if (!object)
        ThrowCast(*m_Type, target);
    // Asked of the boxed type with the original pointer, so a test registered on the derived type
    // also covers a cast to its base.
    if (!m_Type->IsUsable(m_Box.get()))
        throw ObjectDisposedError("This " + m_Type->FullName() + " has been destroyed.");
    return object;
}

std::string Value::ToString() const {
    if (!m_Type)
        return {};
    switch (m_Type->Kind()) {
    case TypeKind::Bool: return ToText(As<bool>());
    case TypeKind::Char: return FromUtf16(std::u16string(1, As<char16_t>()));
    // Read at its own width: 0.1f held as a double is about 0.100000001490116.
    case TypeKind::Float: return ToText(As<float>());
    case TypeKind::String: return As<std::string>();
    default: break;
    }
    if (m_Type->IsNumber() || m_Type->IsEnum())
        return NumberText(*this);
    if (m_Type->Shape().toText)
        return m_Type->Shape().toText(Cast(*m_Type));

    // A type whose C++ class cannot be given a ToString may register one.
    const Method* registered = m_Type->FindMethod("ToString", BindingFlags::Instance | BindingFlags::Public);
    // The root's registered `ToString` is this very function, and `FindMethod` reaches it last.
    // Without the test for `Any`, a type with no method of its own would call itself forever.
    if (registered && registered->declaringType->Kind() != TypeKind::Any && registered->parameters.empty())
        return registered->Invoke(*this).ToString();
    return m_Type->FullName();
}

} // namespace Base
