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

bool Fits(const Value& value, const Type& type, bool widen) {
    return !value || type.IsAssignableFrom(*value.GetType()) || (widen && CanWiden(*value.GetType(), type));
}

void CheckValue(const Member& member, const Value& value, const Type& type) {
    if (!Fits(value, type, true))
        throw ArgumentError(fmt::format("{} takes a {} and was given a {}.", FullName(member),
                                        type.FullName(), value.GetType()->FullName()));
}

} // namespace

Value DataMember::Get(const Value& target) const {
    if (!getter)
        throw InvalidOperationError(FullName(*this) + " cannot be read.");
    CheckTarget(*this, target);
    return getter(target);
}

void DataMember::Set(const Value& target, const Value& value) const {
    if (!setter)
        throw InvalidOperationError(FullName(*this) + " is read-only.");
    CheckTarget(*this, target);
    CheckValue(*this, value, *use.type);
    setter(target, value);
}

Value Method::Invoke(const Value& target, std::span<Value> arguments) const {
    CheckTarget(*this, target);
    if (arguments.size() != parameters.size())
        throw ArgumentCountError(fmt::format("{} takes {} arguments and was given {}.", FullName(*this),
                                             parameters.size(), arguments.size()));
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (parameters[i].isOut)
            arguments[i] = parameters[i].type->DefaultValue();
        CheckValue(*this, arguments[i], *parameters[i].type);
    }
    return invoker(target, arguments);
}

bool Method::Accepts(std::span<const Value> arguments, bool widen) const {
    return std::ranges::equal(parameters, arguments, [&](const Parameter& parameter, const Value& argument) {
        return parameter.isOut || Fits(argument, *parameter.type, widen);
    });
}

} // namespace Base
