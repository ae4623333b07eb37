/*
 * Looks up a public method by name and keeps it with its target for later calls. An unknown name
 * already throws when binding, so `Invoke` checks only for a delegate without a method.
 */
#include "base/reflection/Delegate.h"

#include "base/Error.h"
#include "base/reflection/Type.h"

namespace Base {

Delegate Delegate::Bind(const Value& target, std::string_view methodName) {
    if (!target)
        throw ArgumentNullError("target");
    const Method* method = target.GetType()->FindMethod(
        methodName, BindingFlags::Public | BindingFlags::Instance | BindingFlags::Static);
    if (!method)
        throw MissingMemberError(
            fmt::format("{} has no public method {}", target.GetType()->FullName(), methodName));
    // A static method needs no object, so the target is dropped and the delegate does not keep it
    // alive.
    return {method->isStatic ? Value() : target, method};
}

Delegate Delegate::BindStatic(const Type& owner, std::string_view methodName) {
    const Method* method = owner.FindMethod(methodName, BindingFlags::Public | BindingFlags::Static);
    if (!method)
        throw MissingMemberError(
            fmt::format("{} has no public static method {}", owner.FullName(), methodName));
    return {Value(), method};
}

Value Delegate::Invoke(std::span<Value> arguments) const {
    if (!method)
        throw NullReferenceError("The delegate names no method");
    return method->Invoke(target, arguments);
}

} // namespace Base
