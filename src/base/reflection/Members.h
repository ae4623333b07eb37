#pragma once

#include "base/reflection/Attribute.h"
#include "base/reflection/Value.h"

#include <span>

namespace Base {

/// Which members a lookup sees, and what `Type::InvokeMember` may do with them.
enum class BindingFlags : std::uint32_t {
    None = 0,
    Instance = 4,
    Static = 8,
    Public = 16,
    NonPublic = 32,
    InheritedStatics = 64,
    InvokeMethod = 256,
    GetField = 1024,
    SetField = 2048,
    GetProperty = 4096,
    SetProperty = 8192,
    OptionalParameters = 262144, ///< A call may leave out trailing parameters that have a default value.
};

constexpr BindingFlags operator|(BindingFlags a, BindingFlags b) {
    return BindingFlags(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr bool HasAny(BindingFlags flags, BindingFlags wanted) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(wanted)) != 0;
}

enum class Access : std::uint8_t { Public, Protected, Private };

/// Members live as long as the process, and do not change once their type is registered.
struct Member : Attributed {
    std::string name;
    const Type* declaringType = nullptr;
    Access access = Access::Public;
    bool isStatic = false;
};

/// A field or a property. A static one ignores the target.
struct DataMember : Member {
    TypeUse use;
    bool isStored = false; ///< Written to JSON and cloned.
    std::function<Value(const Value& target)> getter;
    std::function<void(const Value& target, const Value& value)> setter; ///< Empty when read-only.
    std::function<void*(const Value& target)> locator; ///< Only for a writable field that holds an object.

    /// A member that is held by value is read as a copy, unless it cannot be copied.
    Value Get(const Value& target) const;
    void Set(const Value& target, const Value& value) const;
};

struct Field : DataMember {
    /// Like `Get`, but a class object or a container is not copied: the value is the field itself, and shares
    /// in the target's box.
    Value Reach(const Value& target) const;
};

struct Property : DataMember {};

struct Parameter {
    std::string name;
    const Type* type = nullptr;
    bool isByReference = false;
    bool isOut = false; ///< By reference, and what the caller passes is ignored.
    std::optional<Value> defaultValue;
};

struct Method : Member {
    const Type* returnType = nullptr;
    std::vector<Parameter> parameters;
    std::function<Value(const Value& target, std::span<Value> arguments)> invoker;

    /// A generic definition cannot be invoked: it describes the signature, and lists what it was made over.
    bool isGenericDefinition = false;
    std::vector<Method> instantiations;
    std::vector<const Type*> genericArguments; ///< Of an instantiation.

    std::size_t GenericParameterCount() const;

    /// The registered instantiation over these types. `Find` gives null when there is none, `Make` throws
    /// `ArgumentError`.
    const Method* FindInstantiation(std::span<const Type* const> types) const;
    const Method& MakeGeneric(std::span<const Type* const> types) const;

    /// Checks the target and the arguments, and writes those passed by reference back. What the callee throws
    /// passes unchanged. A void method gives none.
    Value Invoke(const Value& target, std::span<Value> arguments = {}) const;

    /// Whether `Invoke` would take these arguments; without `widen`, only if no number needs converting.
    bool Accepts(std::span<const Value> arguments, bool widen) const;
};

/// Invoked without a target; gives the new object.
struct Constructor : Method {};

} // namespace Base
