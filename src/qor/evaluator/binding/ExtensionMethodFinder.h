#pragma once

#include "base/reflection/Type.h"
#include "qor/evaluator/TypeOrNamespace.h"

namespace Torsk {

/// Searches the static classes of all loaded assemblies, imported or not, for methods that are registered
/// with `Extension()`. The first that fits wins; a null among the argument types fits any parameter. Slow: go
/// through `ExtensionMethodCache`. Any thread.
class ExtensionMethodFinder {
public:
    /// Those whose first parameter takes a `targetType`, leaving out dynamic assemblies.
    static std::vector<const Base::Method*> GetExtensionMethods(const Base::Type& targetType);

    /// A generic method is given as its definition.
    static const Base::Method* FindExtensionMethod(const Base::Type& targetType, std::string_view methodName,
                                                   const TypeList& parameterTypes);

    /// Finds only methods with as many type parameters as there are `genericArguments`, and gives them made
    /// over those. One that is not registered for them is passed over.
    static const Base::Method* FindExtensionMethod(std::string_view methodName, const Base::Type& targetType,
                                                   const TypeList& genericArguments,
                                                   const TypeList& argumentTypes);
};

} // namespace Torsk
