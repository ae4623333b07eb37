#include "qor/evaluator/binding/TypeExtensions.h"

#include "base/text/Text.h"
#include "qor/evaluator/binding/ExtensionMethodCache.h"
#include "qor/evaluator/binding/Reflector.h"

using namespace Base;

namespace Torsk {
namespace {

bool CanChangeType(const Type* argument, const Type& parameter) {
    return !argument || parameter.IsAssignableFrom(*argument);
}

bool MatchArgumentAndParameterTypes(const Method& method, const TypeList& arguments) {
    if (method.parameters.size() < arguments.size())
        return false;
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const Parameter& parameter = method.parameters[i];
        const bool matches = i < arguments.size()
                                 ? CanChangeType(arguments[i], *parameter.type) ||
                                       parameter.type->IsGenericParameter() || parameter.isOut
                                 : parameter.defaultValue.has_value();
        if (!matches)
            return false;
    }
    return true;
}

std::vector<const Method*> GetMethods(const Type& type, std::string_view name, BindingFlags flags,
                                      const TypeList& arguments, bool generic) {
    std::vector<const Method*> methods = Reflector::GetMethods(type, name, flags);
    std::erase_if(methods, [&](const Method* method) {
        return method->isGenericDefinition != generic || !MatchArgumentAndParameterTypes(*method, arguments);
    });
    return methods;
}

} // namespace

void TypeExtensions::GetPropertyOrField(const Type& type, std::string_view name, const Property*& property,
                                        const Field*& field, const Value& instance) {
    const BindingFlags flags = instance ? InstanceFlags : StaticFlags;
    field = Reflector::GetField(type, name, flags);
    property = Reflector::GetProperty(type, name, flags);
    if (field || property || !instance)
        return;

    // A base's private members are only found on the base itself.
    if (const Type* base = type.BaseType(); base && base->Kind() != TypeKind::Any)
        GetPropertyOrField(*base, name, property, field, instance);
}

const Method* TypeExtensions::GetMethod(const Type& type, std::string_view name, BindingFlags flags,
                                        const ValueList& arguments) {
    const std::vector<const Method*> methods = GetMethods(type, name, flags, OfTypes(arguments), false);
    return methods.empty() ? nullptr : methods.front();
}

const Method* TypeExtensions::GetGenericMethod(const Type& type, std::string_view name, BindingFlags flags,
                                               const TypeList& genericTypes, const TypeList& argumentTypes) {
    for (const Method* method : GetMethods(type, name, flags, argumentTypes, true))
        if (method->GenericParameterCount() == genericTypes.size())
            return &method->MakeGeneric(genericTypes);
    return nullptr;
}

const Method* TypeExtensions::GetExtensionMethod(const Type& type, std::string_view name,
                                                 const ValueList& arguments) {
    return ExtensionMethodCache::FindExtensionMethod(type, name, OfTypes(arguments));
}

Value TypeExtensions::Invoke(const Method& method, const Value& target, ValueList& arguments,
                             bool completingDefaultArgs) {
    while (completingDefaultArgs && arguments.size() < method.parameters.size())
        arguments.push_back(method.parameters[arguments.size()].defaultValue.value_or(Value()));
    return method.Invoke(target, arguments);
}

std::string TypeExtensions::FormatMethodName(std::string_view name, const ValueList& arguments) {
    std::vector<std::string> names;
    for (const Value& argument : arguments)
        names.push_back(argument ? argument.GetType()->Name() : "null");
    return std::string(name) + "(" + Join(names, ", ") + ")";
}

TypeList TypeExtensions::OfTypes(const ValueList& values) {
    TypeList types;
    for (const Value& value : values)
        types.push_back(value.GetType());
    return types;
}

} // namespace Torsk
