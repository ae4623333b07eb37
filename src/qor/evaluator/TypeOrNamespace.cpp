#include "qor/evaluator/TypeOrNamespace.h"

#include "base/Error.h"
#include "base/reflection/Type.h"

namespace Torsk {

const Base::Type& TypeOrNamespace::FirstType() const {
    if (Types.empty())
        throw Base::NullReferenceError("A type is required, and " + ToString() + " is none.");
    return *Types.front();
}

std::string TypeOrNamespace::ToString() const {
    if (!Namespace.empty())
        return "<Namespace: " + Namespace + ">";
    return Types.empty() ? "Unknown" : Types.front()->FullName();
}

} // namespace Torsk
