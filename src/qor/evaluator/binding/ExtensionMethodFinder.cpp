#include "qor/evaluator/binding/ExtensionMethodFinder.h"

#include "base/reflection/Assembly.h"

#include <algorithm>

using namespace Base;

namespace Torsk {
namespace {

std::vector<const Method*> AllExtensionMethods() {
    std::vector<const Method*> methods;
    for (const Assembly* assembly : Assembly::All())
        for (const Type* type : assembly->Types())
            if (type->IsSealed() && type->IsAbstract())
                for (const Method* method :
                     type->Methods(BindingFlags::Static | BindingFlags::Public | BindingFlags::NonPublic))
                    if (method->FindAttribute<ExtensionAttribute>() && !method->parameters.empty())
                        methods.push_back(method);
    return methods;
}

bool Accepts(const Type* parameter, const Type* provided) {
    return parameter->IsAssignableFrom(*provided);
}

bool IsAssignableFrom(const Type* parameter, const Type* provided) {
    return parameter->IsGenericParameter() || Accepts(parameter, provided);
}

bool ShareDefinition(const Type* a, const Type* b) {
    return a->IsGeneric() && a->GenericDefinition() == b->GenericDefinition();
}

bool AreTypesCompatible(const Type* parameter, const Type* provided) {
    if (IsAssignableFrom(parameter, provided))
        return true;
    return ShareDefinition(parameter, provided) &&
           (parameter->IsGenericDefinition() ||
            std::ranges::equal(parameter->GenericArguments(), provided->GenericArguments(),
                               &AreTypesCompatible));
}

bool IsParameterCompatible(const Type* parameter, const Type* target) {
    if (parameter->IsGenericParameter())
        return false;
    if (Accepts(parameter, target) || ShareDefinition(parameter, target))
        return AreTypesCompatible(parameter, target);
    const auto isCompatible = [&](const Type* base) {
        return base && IsParameterCompatible(parameter, base);
    };
    return std::ranges::any_of(target->Interfaces(), isCompatible) || isCompatible(target->BaseType());
}

bool Extends(const Method& method, const Type& target) {
    for (const Type* link = &target; link; link = link->BaseType())
        if (IsParameterCompatible(method.parameters.front().type, link))
            return true;
    return false;
}

/// Whether the parameters after the first take these arguments.
bool TakesArguments(const Method& method, const TypeList& arguments, bool (*fits)(const Type*, const Type*)) {
    return std::ranges::equal(std::span(method.parameters).subspan(1), arguments,
                              [fits](const Parameter& parameter, const Type* argument) {
                                  return !argument || fits(parameter.type, argument);
                              });
}

} // namespace

std::vector<const Method*> ExtensionMethodFinder::GetExtensionMethods(const Type& targetType) {
    std::vector<const Method*> methods = AllExtensionMethods();
    std::erase_if(methods, [&](const Method* method) {
        return method->declaringType->GetAssembly()->IsDynamic() ||
               !IsAssignableFrom(method->parameters.front().type, &targetType);
    });
    return methods;
}

const Method* ExtensionMethodFinder::FindExtensionMethod(const Type& targetType, std::string_view methodName,
                                                         const TypeList& parameterTypes) {
    for (const Method* method : GetExtensionMethods(targetType))
        if (method->name == methodName && TakesArguments(*method, parameterTypes, &Accepts))
            return method;
    return nullptr;
}

const Method* ExtensionMethodFinder::FindExtensionMethod(std::string_view methodName, const Type& targetType,
                                                         const TypeList& genericArguments,
                                                         const TypeList& argumentTypes) {
    for (const Method* method : AllExtensionMethods()) {
        if (method->name != methodName || !Extends(*method, targetType) ||
            method->GenericParameterCount() != genericArguments.size() ||
            !TakesArguments(*method, argumentTypes, &AreTypesCompatible))
            continue;
        if (const Method* made =
                method->isGenericDefinition ? method->FindInstantiation(genericArguments) : method)
            return made;
    }
    return nullptr;
}

} // namespace Torsk
