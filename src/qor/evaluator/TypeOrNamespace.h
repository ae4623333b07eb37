#pragma once

#include <string>
#include <vector>

namespace Base {
class Type;
}

namespace Torsk {

using TypeList = std::vector<const Base::Type*>;

/// What a name in an expression stands for, and the member that is still to be bound on it.
struct TypeOrNamespace {
    std::string Namespace;
    TypeList Types;
    std::string ToBindName;

    bool IsEmpty() const { return Namespace.empty() && Types.empty() && ToBindName.empty(); }

    /// Throws `NullReferenceError` when there is none.
    const Base::Type& FirstType() const;

    std::string ToString() const;
};

} // namespace Torsk
