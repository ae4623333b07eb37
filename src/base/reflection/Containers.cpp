/*
 * Builds the reflected members of lists, maps and arrays from the functions in their `TypeShape`,
 * so the same code serves all item types. The entry point is `AddContainerMembers`; the helpers
 * before it each add one group of members. Their lambdas capture the `Type` by reference, so it
 * must outlive the members.
 */
#include "base/reflection/Containers.h"

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"

#include <fmt/format.h>

namespace Base {
namespace {

using Invoker = decltype(Method::invoker);

Method Describe(std::string name, const Type& result, std::initializer_list<const Type*> parameters,
                Invoker invoker) {
    Method method;
    method.name = std::move(name);
    method.returnType = &result;
    for (const Type* type : parameters)
        method.parameters.push_back({.type = type});
    method.invoker = std::move(invoker);
    return method;
}

void AddCount(TypeBuilder& builder, const Type& type) {
    DataMember count{{.name = type.IsArray() ? "Length" : "Count"}, {&TypeOf<std::int32_t>()}};
    count.getter = [&type](const Value& self) {
        return Value::Of(static_cast<std::int32_t>(type.Shape().count(self.Cast(type))));
    };
    builder.AddProperty(std::move(count));
}

void AddIndexer(TypeBuilder& builder, const Type& type) {
    const bool isMap = type.Kind() == TypeKind::Map;
    // The optional tells a missing entry from a stored null, which is returned like any other
    // item. A list has no key type in its shape, hence the `Int32` parameter below.
    const Invoker find = [&type, isMap](const Value& self, std::span<Value> key) {
        if (std::optional<Value> item = type.Shape().find(self.Cast(type), key[0]))
            return *item;
        if (isMap)
            throw KeyNotFoundError(fmt::format("The key '{}' is not in the table.", key[0].ToString()));
        throw IndexError(fmt::format("The index {} is out of range.", key[0].ToString()));
    };
    builder.AddMethod(Describe(type.IsArray() ? "GetValue" : "get_Item", *type.Shape().element.type,
                               {isMap ? type.Shape().key.type : &TypeOf<std::int32_t>()}, find),
                      {isMap ? "key" : "index"});
}

void AddGrowth(TypeBuilder& builder, const Type& type) {
    const TypeShape& shape = type.Shape();
    Method make = Describe("new", type, {}, [&type](auto&, auto) { return type.DefaultValue(); });
    make.isStatic = true;
    builder.AddConstructor(std::move(make), {});

    const Invoker add = [&type](const Value& self, std::span<Value> arguments) {
        const bool isMap = type.Kind() == TypeKind::Map;
        const Value key = isMap ? arguments.front() : Value();
        // `shape.add` overwrites the item of an existing key, so the check has to come first:
        // adding "a" twice throws and leaves the first item in place. For a list, `front` and
        // `back` are the same single argument.
        if (isMap && type.Shape().find(self.Cast(type), key))
            throw ArgumentError("The table already has an entry with this key.");
        type.Shape().add(self.Cast(type), key, arguments.back());
        return Value();
    };
    if (type.Kind() == TypeKind::Map)
        builder.AddMethod(Describe("Add", TypeOf<void>(), {shape.key.type, shape.element.type}, add),
                          {"key", "value"});
    else
        builder.AddMethod(Describe("Add", TypeOf<void>(), {shape.element.type}, add), {"item"});
}

} // namespace

void AddContainerMembers(Type& container) {
    TypeBuilder builder(container);
    // The sequence interface is no C++ base class of the container, so the cast has no address to
    // adjust.
    if (const Type* sequence = container.Shape().sequence)
        builder.AddBase(*sequence, [](void* object) { return object; });
    AddCount(builder, container);
    AddIndexer(builder, container);
    // Arrays have a fixed size, and their shape has no `add`.
    if (!container.IsArray())
        AddGrowth(builder, container);
}

} // namespace Base
