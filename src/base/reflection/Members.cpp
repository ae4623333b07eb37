/*
 * Runs the checked reads, writes and calls behind reflected members. An access checks that the
 * member supports it, then the target, then any values, and only then runs the stored function.
 * Results that own nothing are tied to the target's box before they are handed out. Generic
 * methods are found among their registered instantiations, as none is made on demand.
 */
#include "base/reflection/Members.h"

#include "base/Error.h"
#include "base/reflection/Conversion.h"
#include "base/reflection/Type.h"

#include <fmt/format.h>

namespace Base {
namespace {

std::string FullName(const Member& member) {
    return member.declaringType->FullName() + "." + member.name;
}

void CheckTarget(const Member& member, const Value& target) {
    if (!member.isStatic && !target)
        throw NullReferenceError(FullName(member) + " needs an object.");
}

// A null value fits whatever the type, so the later tests, and the message in `CheckValue`, can
// dereference the value's type.
bool Fits(const Value& value, const Type& type, bool widen) {
    return !value || type.IsAssignableFrom(*value.GetType()) || (widen && CanWiden(*value.GetType(), type));
}

void CheckValue(const Member& member, const Value& value, const Type& type) {
    if (!Fits(value, type, true))
        throw ArgumentError(fmt::format("{} takes a {} and was given a {}.", FullName(member),
                                        type.FullName(), value.GetType()->FullName()));
}

/// A reference or pointer that a member hands out owns nothing, and usually points into the target.
Value KeepingAlive(Value result, const Value& target) {
    // A use count of zero marks a box that points at something without owning it; a result with an
    // owner goes back unchanged.
    if (!result || !target || result.Box().use_count() != 0)
        return result;
    // Shares ownership with the target while pointing at the result, so the target's box lives as
    // long as the result does.
    return {{target.Box(), result.Box().get()}, *result.GetType()};
}

} // namespace

Value DataMember::Get(const Value& target) const {
    if (!getter)
        throw InvalidOperationError(FullName(*this) + " cannot be read.");
    CheckTarget(*this, target);
    return KeepingAlive(getter(target), target);
}

void DataMember::Set(const Value& target, const Value& value) const {
    if (!setter)
        throw InvalidOperationError(FullName(*this) + " is read-only.");
    CheckTarget(*this, target);
    CheckValue(*this, value, *use.type);
    setter(target, value);
}

Value Field::Reach(const Value& target) const {
    const TypeKind kind = use.type->Kind();
    if (!locator || (kind != TypeKind::Class && kind != TypeKind::List && kind != TypeKind::Map))
        return Get(target);
    // This path bypasses `Get`, so the target has to be checked before the locator uses it.
    CheckTarget(*this, target);
    return {{target.Box(), locator(target)}, *use.type};
}

// A definition lists no arguments of its own, so its first instantiation is counted; with none
// registered the result is 0.
std::size_t Method::GenericParameterCount() const {
    return (instantiations.empty() ? *this : instantiations.front()).genericArguments.size();
}

const Method* Method::FindInstantiation(std::span<const Type* const> types) const {
    for (const Method& made : instantiations)
        if (std::ranges::equal(made.genericArguments, types))
            return &made;
    return nullptr;
}

const Method& Method::MakeGeneric(std::span<const Type* const> types) const {
    if (const Method* made = FindInstantiation(types))
        return *made;
    throw ArgumentError(FullName(*this) + " is not registered for the type arguments " + ListNames(types) +
                        ".");
}

Value Method::Invoke(const Value& target, std::span<Value> arguments) const {
    if (isGenericDefinition)
        throw InvalidOperationError(FullName(*this) + " cannot be called without type arguments.");
    CheckTarget(*this, target);
    if (arguments.size() != parameters.size())
        throw ArgumentCountError(fmt::format("{} takes {} arguments and was given {}.", FullName(*this),
                                             parameters.size(), arguments.size()));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An out slot is replaced in the caller's own span before the check, so whatever was
        // passed there cannot fail it.
        if (parameters[i].isOut)
            arguments[i] = parameters[i].type->DefaultValue();
        CheckValue(*this, arguments[i], *parameters[i].type);
    }
    return KeepingAlive(invoker(target, arguments), target);
}

bool Method::Accepts(std::span<const Value> arguments, bool widen) const {
    // Lists of different length compare unequal, so a wrong argument count is refused here too.
    // The target is not looked at.
    return !isGenericDefinition &&
           std::ranges::equal(parameters, arguments, [&](const Parameter& parameter, const Value& argument) {
               return parameter.isOut || Fits(argument, *parameter.type, widen);
           });
}

} // namespace Base
