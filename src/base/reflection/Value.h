#pragma once

#include "base/reflection/Generics.h"
#include "base/reflection/Link.h"
#include "base/reflection/SerializationHooks.h"
#include "base/reflection/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Base {

class Decimal;
class Type;

/// None, or a box with the exact type of what is in it.
///
///     Value speed = Value::Of(2.5f);
///     double widened = speed.As<double>();
///
/// Copies share the box. What a `shared_ptr`, a link or a pointer refers to is boxed as that very object,
/// under its most derived registered type; anything else is copied into the box.
class Value {
public:
    Value() = default;
    Value(std::shared_ptr<void> box, const Type& type)
        : m_Box(std::move(box)), m_Type(m_Box ? &type : nullptr) {}

    /// Null pointers, a null `const char*` among them, dead links and empty optionals give none.
    template <class T>
    static Value Of(T&& value);

    /// Refers to an object without copying it. Unless the object can share itself, it must outlive the value.
    template <class T>
    static Value Refer(T& object);

    /// `T` may be a plain type, an optional, a `shared_ptr`, a link, or a pointer or reference into the box.
    /// A `std::span` of constants views a list or an array. Numbers widen, and none gives null or zero.
    /// Throws `InvalidCastError` for anything else.
    template <class T>
    T As() const;

    template <class T>
    bool Is() const;

    /// The box as a `T`: what it holds when that is one, or else its general form when its type stands for a
    /// `T` (see `ViewTraits`). Empty for none and for anything else.
    template <class T>
    std::optional<T> View() const;

    explicit operator bool() const { return m_Type != nullptr; }

    /// Null for none.
    const Type* GetType() const { return m_Type; }
    const std::shared_ptr<void>& Box() const { return m_Box; }

    /// The boxed object's address as a `target`. Throws for none, for another type, and for an object that is
    /// no longer usable.
    void* Cast(const Type& target) const;

    /// The standard text form: by default the type's full name, and empty for none.
    std::string ToString() const;

private:
    std::shared_ptr<void> m_Box;
    const Type* m_Type = nullptr;
};

/// The numbers are in the order of their promotion.
enum class TypeKind : std::uint8_t {
    Void,
    Any,
    Bool,
    Char,
    UInt8,
    Int8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,
    Enum,
    List,
    Map,
    Struct,
    Class,
    Interface,
    GenericParameter,
};

/// How a member, parameter or element holds its value.
enum class Holding : std::uint8_t { Inline, Optional, Shared, Link };

struct TypeUse {
    const Type* type = nullptr;
    Holding holding = Holding::Inline;
};

/// What the compiler knows of a type, registered or not. Operations that do not apply are null.
struct TypeShape {
    TypeKind kind = TypeKind::Class;
    TypeUse key;     ///< Of a map.
    TypeUse element; ///< Of a list, a map or an array; of an enumeration, the underlying integer.
    const Type* definition = nullptr;   ///< Of a generic type with arguments.
    std::vector<const Type*> arguments; ///< Of the same.
    const Type* sequence = nullptr;     ///< The interface of a list or an array.
    Value (*makeDefault)() = nullptr;
    std::string (*toText)(const void* object) = nullptr;
    ISerializationHooks* (*hooks)(void* object) = nullptr;
    /// Of a type that `ViewTraits` teaches: the type that it stands for, and an object in that form.
    const Type* general = nullptr;
    Value (*toGeneral)(const void* object) = nullptr;

    /// For lists, whose keys are none, and maps.
    void (*forEach)(const void* container, const std::function<void(Value key, Value item)>& visit) = nullptr;
    void (*add)(void* container, const Value& key, const Value& item) = nullptr;

    /// For lists and arrays, whose keys are indices, and maps.
    std::size_t (*count)(const void* container) = nullptr;
    std::optional<Value> (*find)(const void* container, const Value& key) = nullptr;
    const void* (*items)(const void* sequence) = nullptr;
};

/// The one descriptor of `T`, whose name and members come with its registration. Pointers, optionals and
/// links stand for what they hold, integers go by width, and `Value` is the root type "System.Object".
template <class T>
const Type& TypeOf();

} // namespace Base

#include "base/reflection/Boxing.h"
