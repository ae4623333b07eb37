#pragma once

#include "base/reflection/Type.h"
#include "qor/evaluator/TypeOrNamespace.h"

namespace Torsk {

/// The two searches of `ExtensionMethodFinder`, remembered for the life of the process. A miss is not
/// remembered, since a later assembly may bring the method. Any thread.
class ExtensionMethodCache {
public:
    static const Base::Method* FindExtensionMethod(const Base::Type& targetType, std::string_view methodName,
                                                   const TypeList& parameterTypes);

    static const Base::Method* FindExtensionMethods(std::string_view methodName, const Base::Type& targetType,
                                                    const TypeList& genericArguments,
                                                    const TypeList& argumentTypes);
};

} // namespace Torsk
