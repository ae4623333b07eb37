#include "qor/hotfix/ReflectionAssist.h"

#include "base/Error.h"
#include "base/reflection/Conversion.h"

using namespace Base;

namespace HotFix {
namespace {

Value InvokeConstructor(BindingFlags flags, const Type* type, ReflectionAssist::Types types,
                        std::span<Value> arguments) {
    const Constructor* constructor = ReflectionAssist::GetConstructorInfo(flags, type, types);
    if (!constructor)
        throw MissingMemberError(type->FullName() + " has no such constructor.");
    return constructor->Invoke({}, arguments);
}

} // namespace

const Constructor* ReflectionAssist::GetConstructorInfo(Flags flags, const Type* type, Types types) {
    return Require(type, "The type").FindConstructor(flags, types);
}

Value ReflectionAssist::CreateInstance(const Type* type, Flags flags) {
    return InvokeConstructor(flags, type, empty_types, {});
}

Value ReflectionAssist::Construct(const Type* type) {
    return CreateInstance(type, flags_all);
}

Value ReflectionAssist::Construct(const Type* type, Arguments param) {
    std::vector<const Type*> types;
    for (const Value& argument : param)
        types.push_back(&Require(argument.GetType(), "A constructor's argument"));
    return InvokeConstructor(flags_public, type, types, param);
}

Value ReflectionAssist::Construct(const Type* type, Types types, Arguments param) {
    return InvokeConstructor(flags_all, type, types, param);
}

Value ReflectionAssist::GetAttrMember(const Value& target, std::string_view name, Flags flags) {
    return MethodMember(target, name, flags, {});
}

void ReflectionAssist::SetAttrMember(const Value& target, std::string_view name, Flags flags,
                                     Arguments args) {
    MethodMember(target, name, flags, std::move(args));
}

Value ReflectionAssist::MethodMember(const Value& target, std::string_view name, Flags flags,
                                     Arguments args) {
    return Require(target.GetType(), "The target").InvokeMember(name, flags, target, args);
}

Value ReflectionAssist::MethodMember(const Type* type, std::string_view name, Flags flags, Arguments args) {
    return Require(type, "The type").InvokeMember(name, flags, {}, args);
}

Value ReflectionAssist::TypeConvert(const Type* type, std::string_view text) {
    return FromText(Require(type, "The type"), text);
}

} // namespace HotFix
