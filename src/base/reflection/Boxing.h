/*
 * Turns C++ values into boxes with a runtime type, and back. `TypeOf` goes through `UseOf`, which
 * strips wrappers such as pointers and optionals, to `Descriptor`, which builds one `TypeShape`
 * per plain type; the functions in it let untyped code count, find and add through a `void*`.
 * `Value::Of` chooses a box by the same classification and `Value::As` reverses it, so the
 * branches of `UseOf`, `Of` and `As` must agree on which C++ type lies in a box of which `Type`.
 */
#pragma once

// How C++ types map to boxes: the templates behind Value.h, which includes this at its end.
#include "base/LineAligned.h"
#include "base/reflection/Value.h"

#include <array>
#include <concepts>
#include <map>
#include <span>
#include <tuple>
#include <utility>

namespace Base {
namespace Detail {

Type& InternType(const std::type_info& info, const TypeShape& shape);
Value BoxMostDerived(const std::shared_ptr<void>& object, const Type& declared, void* whole,
                     const std::type_info& actual);
// `As` reads the box of the result as the C++ type that boxes of `target` hold, so it may hold no
// other.
Value Widen(const Value& value, const Type& target);
/// None unless the value's type stands for `general`.
Value ToGeneral(const Value& value, const Type& general);
bool IsInstance(const Value& value, const Type& target);
std::pair<const void*, std::size_t> ItemsOf(const Value& value, const Type& sequence);

template <class T, template <class...> class Template>
inline constexpr bool IsA = false;
template <template <class...> class Template, class... Args>
inline constexpr bool IsA<Template<Args...>, Template> = true;

// `IsA` matches templates with type parameters only. The size of a `std::array` is a number, so it
// needs a trait of its own.
template <class T>
inline constexpr bool IsArray = false;
template <class T, std::size_t N>
inline constexpr bool IsArray<std::array<T, N>> = true;

template <class T>
inline constexpr bool IsSequence = false;
template <class T>
inline constexpr bool IsSequence<std::span<const T>> = true;

template <class T>
inline constexpr bool IsTypeParameter = false;
template <std::size_t Position>
inline constexpr bool IsTypeParameter<TypeParameter<Position>> = true;

template <class T>
concept Linked = requires { typename LinkTraits<T>::Target; };
template <class T>
concept Viewed = requires { typename ViewTraits<T>::General; };
template <class T>
concept Textual = std::same_as<T, std::string_view> || std::same_as<T, const char*> || std::same_as<T, char*>;
template <class T>
concept Mapping = requires(T map, T::key_type key, T::mapped_type item) { map.insert_or_assign(key, item); };
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, char16_t>;
template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// The order of the tests matters: `bool` and the character types are integral too, and would
// otherwise come out as numbers. Integers go by size and sign, so `long` and `long long` share a
// kind where both have 8 bytes. A `std::array` ends as `Class`; `ShapeOf` tells it apart.
template <class T>
consteval TypeKind KindOf() {
    using enum TypeKind;
    // clang-format off
    if constexpr (std::is_void_v<T>) return Void;
    else if constexpr (std::same_as<T, Value>) return Any;
    else if constexpr (std::same_as<T, bool>) return Bool;
    else if constexpr (Character<T>) return Char;
    else if constexpr (std::signed_integral<T>) return sizeof(T) == 1 ? Int8 : sizeof(T) == 2 ? Int16 : sizeof(T) == 4 ? Int32 : Int64;
    else if constexpr (std::unsigned_integral<T>) return sizeof(T) == 1 ? UInt8 : sizeof(T) == 2 ? UInt16 : sizeof(T) == 4 ? UInt32 : UInt64;
    else if constexpr (std::floating_point<T>) return sizeof(T) == 4 ? Float : Double;
    else if constexpr (std::same_as<T, std::string>) return String;
    else if constexpr (std::is_enum_v<T>) return Enum;
    else if constexpr (IsA<T, std::vector>) return List;
    else if constexpr (Mapping<T>) return Map;
    else if constexpr (IsSequence<T>) return Interface;
    else if constexpr (IsTypeParameter<T>) return GenericParameter;
    else return Class;
    // clang-format on
}

/// The C++ type that a box of each scalar kind holds, from `Bool` on.
using ScalarTypes = std::tuple<bool, char16_t, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                               std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double>;

/// An enumeration is boxed as its integer.
template <class T>
auto ToBoxed(T scalar) {
    // An enumeration recurses with its integer. A `char` passes through `unsigned char`, so that
    // 0xE9 becomes U+00E9 and is not sign-extended to 0xFFE9. For the rest, the distance of the
    // kind from `Bool` is the index into `ScalarTypes`: `int` is `Int32`, index 6, `std::int32_t`.
    // The tuple must therefore keep the order of `TypeKind`.
    if constexpr (std::is_enum_v<T>)
        return ToBoxed(static_cast<std::underlying_type_t<T>>(scalar));
    else if constexpr (std::same_as<T, char>)
        return static_cast<char16_t>(static_cast<unsigned char>(scalar));
    else
        return static_cast<std::tuple_element_t<int(KindOf<T>()) - int(TypeKind::Bool), ScalarTypes>>(scalar);
}

// Declared ahead because of a cycle: `UseOf` calls `Descriptor`, which calls `ShapeOf`, which asks
// `UseOf` for item and key types.
template <class T>
TypeUse UseOf();

template <class T>
void DescribeGeneric(TypeShape& shape, const T*) {
    if constexpr (KindOf<T>() == TypeKind::List) {
        shape.definition = &TypeOf<Definition<std::vector>>();
        shape.arguments = {shape.element.type};
    } else if constexpr (KindOf<T>() == TypeKind::Map) {
        shape.definition = &TypeOf<Definition<std::map>>();
        shape.arguments = {shape.key.type, shape.element.type};
    } else if constexpr (IsSequence<T>) {
        shape.definition = &TypeOf<SequenceDefinition>();
        shape.arguments = {&TypeOf<typename T::value_type>()};
    }
}

template <template <class...> class Template, class... Arguments>
void DescribeGeneric(TypeShape& shape, const Open<Template, Arguments...>*) {
    shape.definition = &TypeOf<Definition<Template>>();
    shape.arguments = {&TypeOf<Arguments>()...};
}

template <class T>
void DescribeIndexed(TypeShape& shape) {
    using Item = T::value_type;
    shape.element = UseOf<Item>();
    shape.count = [](const void* list) { return static_cast<const T*>(list)->size(); };
    shape.find = [](const void* list, const Value& key) -> std::optional<Value> {
        const T& items = *static_cast<const T*>(list);
        // A negative index turns into a huge unsigned one, so in a list of three the single
        // comparison below rejects -1 as well as 3. An empty key reads as 0.
        const auto index = static_cast<std::size_t>(key.As<std::int32_t>());
        return index < items.size() ? std::optional(Value::Of(items[index])) : std::nullopt;
    };
    // `std::vector<bool>` packs its items as bits and has no `data()`, so it offers no sequence.
    if constexpr (requires(const T& list) { list.data(); }) {
        shape.sequence = &TypeOf<std::span<const Item>>();
        shape.items = [](const void* list) -> const void* { return static_cast<const T*>(list)->data(); };
    }
}

template <class T>
void DescribeKeyed(TypeShape& shape) {
    shape.key = UseOf<typename T::key_type>();
    shape.element = UseOf<typename T::mapped_type>();
    shape.count = [](const void* map) -> std::size_t { return static_cast<const T*>(map)->size(); };
    shape.find = [](const void* map, const Value& key) -> std::optional<Value> {
        const T& items = *static_cast<const T*>(map);
        const auto found = items.find(key.As<typename T::key_type>());
        return found != items.end() ? std::optional(Value::Of(found->second)) : std::nullopt;
    };
}

template <class T>
TypeShape ShapeOf() {
    TypeShape shape{KindOf<T>()};
    if constexpr (std::is_enum_v<T>) {
        shape.element = UseOf<std::underlying_type_t<T>>();
    } else if constexpr (IsArray<T>) {
        DescribeIndexed<T>(shape);
    } else if constexpr (KindOf<T>() == TypeKind::List) {
        using Item = T::value_type;
        DescribeIndexed<T>(shape);
        shape.forEach = [](const void* list, const std::function<void(Value, Value)>& visit) {
            for (const Item& item : *static_cast<const T*>(list))
                visit({}, Value::Of(item));
        };
        shape.add = [](void* list, const Value&, const Value& item) {
            static_cast<T*>(list)->push_back(item.As<Item>());
        };
    } else if constexpr (KindOf<T>() == TypeKind::Map) {
        DescribeKeyed<T>(shape);
        shape.forEach = [](const void* map, const std::function<void(Value, Value)>& visit) {
            for (const auto& [key, item] : *static_cast<const T*>(map))
                visit(Value::Of(key), Value::Of(item));
        };
        shape.add = [](void* map, const Value& key, const Value& item) {
            static_cast<T*>(map)->insert_or_assign(key.As<typename T::key_type>(),
                                                   item.As<typename T::mapped_type>());
        };
    }
    // The null pointer only carries the type, for overload resolution to find the version for
    // `Open`. This must follow the branches above: lists and maps take their arguments from
    // `shape.element` and `shape.key`.
    DescribeGeneric(shape, static_cast<const T*>(nullptr));

    // `TypeOf<T>()` stands inside the function on purpose: called while the shape is being built,
    // it would re-enter the initialization of the static in `Descriptor`.
    if constexpr (Scalar<T>)
        shape.makeDefault = [] { return Value::Of(T{}); };
    else if constexpr (std::is_default_constructible_v<T> && std::is_move_constructible_v<T> &&
                       !std::same_as<T, Value> && !IsSequence<T>)
        shape.makeDefault = [] { return Value(MakeShared<T>(), TypeOf<T>()); };
    if constexpr (requires(const T* object) { std::string(object->ToString()); })
        shape.toText = [](const void* object) {
            return std::string(static_cast<const T*>(object)->ToString());
        };
    // The cast goes through `T*` because the hooks can lie at another address than the object
    // itself.
    if constexpr (std::derived_from<T, ISerializationHooks>)
        shape.hooks = [](void* object) -> ISerializationHooks* { return static_cast<T*>(object); };
    if constexpr (Viewed<T>) {
        shape.general = &TypeOf<typename ViewTraits<T>::General>();
        shape.toGeneral = [](const void* object) {
            return Value::Of(ViewTraits<T>::ToGeneral(*static_cast<const T*>(object)));
        };
    }
    return shape;
}

// One static per C++ type, set up on the first call. `ShapeOf` runs within that initialization, so
// nothing it evaluates directly may lead back to `T`.
template <class T>
Type& Descriptor() {
    static Type& type = InternType(typeid(T), ShapeOf<T>());
    return type;
}

// Texts come before pointers, or `const char*` would count as a shared `char`. Arithmetic types
// use the descriptor of their boxed type, so `char` and `char16_t` give the same `Type`, while an
// enumeration keeps its own. Only the outermost wrapper is recorded: an optional `shared_ptr` is
// just `Holding::Optional`.
template <class Declared>
TypeUse UseOf() {
    using T = std::decay_t<Declared>;
    if constexpr (Textual<T>)
        return UseOf<std::string>();
    else if constexpr (std::is_arithmetic_v<T>)
        return {&Descriptor<decltype(ToBoxed(T{}))>()};
    else if constexpr (Linked<T>)
        return {&TypeOf<typename LinkTraits<T>::Target>(), Holding::Link};
    else if constexpr (IsA<T, std::shared_ptr> || std::is_pointer_v<T>)
        return {&TypeOf<typename std::pointer_traits<T>::element_type>(), Holding::Shared};
    else if constexpr (IsA<T, std::optional>)
        return {&TypeOf<typename T::value_type>(), Holding::Optional};
    else
        return {&Descriptor<T>()};
}

template <class T>
Value BoxShared(const std::shared_ptr<T>& shared) {
    using Plain = std::remove_const_t<T>;
    const auto object = std::const_pointer_cast<Plain>(shared);
    // Passes on the address and type of the complete object, so that a base pointer to a derived
    // object is not boxed as the base. Null skips this, since `typeid` of a dereferenced null
    // pointer throws.
    if constexpr (std::is_polymorphic_v<Plain>)
        if (Plain* address = object.get())
            return BoxMostDerived(object, TypeOf<Plain>(), dynamic_cast<void*>(address), typeid(*address));
    return Value(object, TypeOf<Plain>());
}

} // namespace Detail

template <class T>
const Type& TypeOf() {
    return *Detail::UseOf<T>().type;
}

// Copies or moves what it can into a new box; a raw pointer, or an object that cannot be
// constructed from `Given`, is only referred to. A span becomes a vector because it does not own
// its items. Null raw pointers and empty optionals give an empty `Value`. Character pointers are
// handled ahead of other pointers, which would refer to a single character.
template <class Given>
Value Value::Of(Given&& value) {
    using namespace Detail;
    using T = std::decay_t<Given>;
    if constexpr (std::same_as<T, Value>)
        return std::forward<Given>(value);
    else if constexpr (std::same_as<T, std::nullptr_t>)
        return {};
    else if constexpr (std::is_pointer_v<T> && Textual<T>)
        return value ? Of(std::string(value)) : Value();
    else if constexpr (Textual<T>)
        return Of(std::string(value));
    else if constexpr (Scalar<T>)
        return {std::make_shared<decltype(ToBoxed(value))>(ToBoxed(value)), TypeOf<T>()};
    else if constexpr (Linked<T>)
        return BoxShared(LinkTraits<T>::Share(value));
    else if constexpr (IsA<T, std::shared_ptr>)
        return BoxShared(value);
    else if constexpr (std::is_pointer_v<T>)
        return value ? Refer(*value) : Value();
    else if constexpr (IsA<T, std::optional>)
        return value ? Of(*std::forward<Given>(value)) : Value();
    else if constexpr (IsSequence<T>)
        return Of(std::vector<typename T::value_type>(value.begin(), value.end()));
    else if constexpr (std::is_constructible_v<T, Given>)
        return {std::make_shared<T>(std::forward<Given>(value)), TypeOf<T>()};
    else
        return Refer(value);
}

template <class T>
Value Value::Refer(T& object) {
    // Stays null when `T` has no `weak_from_this` or no `shared_ptr` owns the object. The box then
    // does not keep the object alive, and the caller must make sure that it outlives the box.
    std::shared_ptr<const void> owner;
    if constexpr (requires { object.weak_from_this(); })
        owner = object.weak_from_this().lock();
    return Detail::BoxShared(std::shared_ptr<T>(owner, &object));
}

// An empty value reads as zero, null, an empty text, `nullopt` or a default-constructed object,
// depending on `T`. Raw pointers, references, string views and spans point into the boxed object
// and must not outlive it.
template <class T>
T Value::As() const {
    using namespace Detail;
    // Scalars go through `Widen`, whose temporary result lives until the number has been copied
    // out. A `shared_ptr` shares ownership with `m_Box` but holds the address from the cast, which
    // can differ for a base class.
    if constexpr (std::is_reference_v<T>)
        return *static_cast<std::remove_reference_t<T>*>(Cast(TypeOf<T>()));
    else if constexpr (std::same_as<T, Value>)
        return *this;
    else if constexpr (Textual<T>)
        return T(*this ? As<const std::string&>().c_str() : "");
    else if constexpr (Scalar<T>)
        return *this ? static_cast<T>(
                           *static_cast<decltype(ToBoxed(T{}))*>(Widen(*this, TypeOf<T>()).m_Box.get()))
                     : T{};
    else if constexpr (Linked<T>)
        return LinkTraits<T>::From(As<std::shared_ptr<typename LinkTraits<T>::Target>>());
    else if constexpr (IsA<T, std::shared_ptr>)
        return *this ? T(m_Box, As<typename T::element_type*>()) : nullptr;
    else if constexpr (std::is_pointer_v<T>)
        return *this ? static_cast<T>(Cast(TypeOf<T>())) : nullptr;
    else if constexpr (IsA<T, std::optional>)
        return *this ? T(As<typename T::value_type>()) : std::nullopt;
    else if constexpr (IsSequence<T>)
        return std::apply([](auto items, auto count) { return T(static_cast<T::pointer>(items), count); },
                          ItemsOf(*this, TypeOf<T>()));
    else if constexpr (std::same_as<T, Decimal>)
        return *this ? *static_cast<const T*>(Widen(*this, TypeOf<T>()).m_Box.get()) : T();
    else if constexpr (std::is_default_constructible_v<T>)
        return *this ? T(As<const T&>()) : T();
    else
        return As<const T&>();
}

template <class T>
bool Value::Is() const {
    return Detail::IsInstance(*this, TypeOf<T>());
}

template <class T>
std::optional<T> Value::View() const {
    // The value itself is preferred; only when it is no `T` is it converted through its
    // `ViewTraits`.
    if (Is<T>())
        return As<T>();
    if (const Value general = Detail::ToGeneral(*this, TypeOf<T>()))
        return general.As<T>();
    return std::nullopt;
}

} // namespace Base
