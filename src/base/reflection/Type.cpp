/*
 * Holds the process-wide table of type descriptors and answers questions about them. `InternType`
 * makes one descriptor per `std::type_info` address, and a registration later fills in its name,
 * bases and members. Member lookups share `Walk`, which goes through a type, its bases and last
 * the root, and `InvokeMember` and `Create` choose among what such lookups find. One mutex guards
 * the table itself, but not the contents of the descriptors, so a registration must be finished
 * before other threads look at its type.
 */
#include "base/reflection/Type.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/StackTrace.h"
#include "base/reflection/Assembly.h"
#include "base/reflection/Containers.h"
#include "base/text/Text.h"

#include <mutex>
#include <unordered_map>

namespace Base {
namespace {

// `byInfo` owns the descriptors and `composed` only points at them. Holding them by `unique_ptr`
// keeps their addresses when the map grows, which matters because types are compared by address.
struct Descriptors {
    std::mutex mutex;
    // By address, not by name: two assemblies may each have a class of their own under one name.
    std::unordered_map<const std::type_info*, std::unique_ptr<Type>> byInfo;
    // Generic types and arrays, each after its arguments.
    std::vector<Type*> composed;
};

// Made on the first call, so a descriptor requested while other static objects are being
// initialised finds the table ready.
Descriptors& GetDescriptors() {
    static Immortal<Descriptors> descriptors;
    return *descriptors;
}

/// Empty for a type that is not made of others.
std::string ComposedName(const TypeShape& shape) {
    // The definition is tested first, since a container can have both a definition and a count.
    // Such a type is named like "System.Collections.Generic.List`1[System.Int32]", and one with
    // only a count like "System.Int32[]".
    if (shape.definition)
        return shape.definition->FullName() + ListNames(shape.arguments);
    return shape.count ? shape.element.type->FullName() + "[]" : "";
}

std::string UnregisteredName(const std::type_info& info, const TypeShape& shape) {
    // Indexed by the number of the kind, so the entries must stay in the order of `TypeKind` from
    // its first value up to `String`.
    static constexpr const char* BuiltIn[] = {"Void",  "Object", "Boolean", "Char",   "Byte",
                                              "SByte", "Int16",  "UInt16",  "Int32",  "UInt32",
                                              "Int64", "UInt64", "Single",  "Double", "String"};
    if (shape.kind <= TypeKind::String)
        return std::string("System.") + BuiltIn[static_cast<int>(shape.kind)];
    if (info == typeid(Definition<std::vector>))
        return "System.Collections.Generic.List`1";
    if (info == typeid(Definition<std::map>))
        return "System.Collections.Generic.Dictionary`2";
    if (info == typeid(SequenceDefinition))
        return "System.Collections.Generic.ISequence`1";
    if (std::string composed = ComposedName(shape); !composed.empty())
        return composed;
    // A class `Game::Player` becomes "Game.Player", so `Name` and `Namespace` can split it at the
    // last point.
    return ReplaceAll(Demangle(info.name()), "::", ".");
}

/// The name up to its type arguments, whose own points must not be taken for the namespace's.
std::string_view WithoutArguments(std::string_view fullName) {
    return fullName.substr(0, fullName.find_first_of("[<"));
}

// The flags must name both a side (`Static` or `Instance`) and an access (`Public` or
// `NonPublic`). `Public` alone matches nothing, because the first of the two tests fails.
bool IsVisible(const Member& member, BindingFlags flags, bool inherited) {
    if (inherited && (member.access == Access::Private ||
                      (member.isStatic && !HasAny(flags, BindingFlags::InheritedStatics))))
        return false;
    return HasAny(flags, member.isStatic ? BindingFlags::Static : BindingFlags::Instance) &&
           HasAny(flags, member.access == Access::Public ? BindingFlags::Public : BindingFlags::NonPublic);
}

/// An overload that takes the arguments as they are wins over one that must widen them.
template <class M>
const M* ChooseOverload(const std::vector<const M*>& candidates, std::span<const Value> arguments) {
    // All candidates are tried without widening before any is tried with it, so an exact overload
    // wins even when it stands after one that would widen. Within one pass the earlier candidate
    // wins, which puts a type's own methods before those of its bases.
    for (const bool widen : {false, true})
        for (const M* candidate : candidates)
            if (candidate->Accepts(arguments, widen))
                return candidate;
    return nullptr;
}

/// The arguments followed by as many of the method's default values as can follow them.
std::vector<Value> WithDefaults(const Method& method, std::span<const Value> arguments) {
    // Stops at the first parameter without a default, so the result can still be shorter than the
    // parameter list. With one argument and three parameters of which only the third has a
    // default, nothing is added.
    std::vector<Value> all(arguments.begin(), arguments.end());
    while (all.size() < method.parameters.size() && method.parameters[all.size()].defaultValue)
        all.push_back(method.parameters[all.size()].defaultValue.value_or(Value()));
    return all;
}

// The predicate keeps only a view of the name, so the text must outlive the search.
auto Named(std::string_view name) {
    return [name](const Member& member) { return member.name == name; };
}

} // namespace

Type& Detail::InternType(const std::type_info& info, const TypeShape& shape) {
    // Made outside the lock, because a container's members ask for further descriptors.
    auto made = std::make_unique<Type>(info, shape);
    if (shape.count)
        AddContainerMembers(*made);

    // Two threads may both have made a descriptor for one type. `try_emplace` keeps the first and
    // leaves the other in `made`, which is then destroyed, so both callers get the same address.
    std::lock_guard lock(GetDescriptors().mutex);
    const auto [entry, isNew] = GetDescriptors().byInfo.try_emplace(&info, std::move(made));
    if (isNew && (shape.definition || shape.count))
        GetDescriptors().composed.push_back(entry->second.get());
    return *entry->second;
}

std::string ListNames(std::span<const Type* const> types) {
    std::vector<std::string_view> names;
    for (const Type* type : types)
        names.emplace_back(Require(type, "A type argument").FullName());
    return "[" + Join(names, ",") + "]";
}

// One pass is enough because arguments stand before the types made from them: once "Item" is
// renamed to "Game.Item", "Item[]" becomes "Game.Item[]", and a list of that array then picks up
// the new name. A type that has an assembly keeps the name it was registered under.
void Type::RenameComposedTypes() {
    std::lock_guard lock(GetDescriptors().mutex);
    for (Type* type : GetDescriptors().composed)
        if (std::string name = ComposedName(type->m_Shape); !type->m_Assembly && name != type->m_FullName)
            type->m_FullName = std::move(name);
}

// Arguments are compared by address and must agree in number and order. The assemblies are
// searched as well as `composed`, because a type that gets its definition from `SetGeneric` after
// it was interned was not entered there for it.
const Type& Type::MakeGeneric(std::span<const Type* const> arguments) const {
    const auto matches = [&](const Type* type) {
        return type->m_Shape.definition == this && std::ranges::equal(type->GenericArguments(), arguments);
    };
    for (const Assembly* assembly : Assembly::All())
        for (const Type* type : assembly->Types())
            if (matches(type))
                return *type;

    std::lock_guard lock(GetDescriptors().mutex);
    for (const Type* type : GetDescriptors().composed)
        if (matches(type))
            return *type;
    throw ArgumentError(m_FullName + " is not registered for the type arguments " + ListNames(arguments) +
                        ".");
}

Type::Type(const std::type_info& info, const TypeShape& shape)
    : m_Shape(shape), m_FullName(UnregisteredName(info, shape)) {}

const Type* Type::Find(std::string_view fullName) {
    for (const Assembly* assembly : Assembly::All())
        if (const Type* type = assembly->FindType(fullName))
            return type;
    return nullptr;
}

// A descriptor exists from the first time it is asked for, registered or not, so the assembly is
// tested too. The caller gets null for a type that is merely known.
const Type* Type::Find(const std::type_info& info) {
    std::lock_guard lock(GetDescriptors().mutex);
    const auto found = GetDescriptors().byInfo.find(&info);
    return found != GetDescriptors().byInfo.end() && found->second->m_Assembly ? found->second.get()
                                                                               : nullptr;
}

// "System.Int32[]" is cut to "System.Int32", reduced to "Int32" and given its brackets back.
// Without a point, `rfind` gives `npos`, and adding one wraps to 0, which keeps the whole name.
std::string Type::Name() const {
    const std::string_view name = WithoutArguments(m_FullName);
    return std::string(name.substr(name.rfind('.') + 1)) + (IsArray() ? "[]" : "");
}

std::string Type::Namespace() const {
    const std::size_t point = WithoutArguments(m_FullName).rfind('.');
    return m_FullName.substr(0, point == std::string::npos ? 0 : point);
}

// The root is not listed among the bases, so it is supplied here. Its own null answer ends the
// recursion of `FindInheritedAttribute`.
const Type* Type::BaseType() const {
    for (const Inherited& base : m_Bases)
        if (base.type->Kind() != TypeKind::Interface)
            return base.type;
    return Kind() == TypeKind::Any || Kind() == TypeKind::Interface ? nullptr : &TypeOf<Value>();
}

// Each direct base is followed by the interfaces it brings along. One reached by several paths is
// listed once, at the place where it was first met.
std::vector<const Type*> Type::Interfaces() const {
    std::vector<const Type*> interfaces;
    const auto add = [&](const Type* type) {
        if (type->Kind() == TypeKind::Interface && std::ranges::count(interfaces, type) == 0)
            interfaces.push_back(type);
    };
    for (const Inherited& base : m_Bases) {
        add(base.type);
        std::ranges::for_each(base.type->Interfaces(), add);
    }
    return interfaces;
}

// Climbs from `other` towards its bases. The root is tested by kind because it appears in no list
// of bases.
bool Type::IsAssignableFrom(const Type& other) const {
    return this == &other || Kind() == TypeKind::Any ||
           std::ranges::any_of(other.m_Bases,
                               [this](const Inherited& base) { return IsAssignableFrom(*base.type); });
}

// The pointer is adjusted at every step, since with multiple inheritance a base may lie at another
// address inside the object. A plain reinterpretation of the `void*` would then point at the wrong
// part.
void* Type::Upcast(void* object, const Type& target) const {
    if (this == &target)
        return object;
    for (const Inherited& base : m_Bases)
        if (void* found = base.type->Upcast(base.upcast(object), target))
            return found;
    return nullptr;
}

// A type's own test decides alone, and its bases are not asked. Without one, every base must be
// usable, and a type with neither test nor bases counts as usable.
bool Type::IsUsable(void* object) const {
    if (m_IsUsable)
        return m_IsUsable(object);
    return std::ranges::all_of(
        m_Bases, [&](const Inherited& base) { return base.type->IsUsable(base.upcast(object)); });
}

// Depth first: the type's own members, then each base with all of its bases in turn. `inherited`
// is true from the first base on, which makes `IsVisible` hide private members and keeps the
// recursion from visiting the root at every level.
template <class M, class Visit>
const M* Type::Walk(std::deque<M> Type::* members, BindingFlags flags, const Visit& visit,
                    bool inherited) const {
    for (const M& member : this->*members)
        if (IsVisible(member, flags, inherited) && visit(member))
            return &member;
    for (const Inherited& base : m_Bases)
        if (const M* found = base.type->Walk(members, flags, visit, true))
            return found;
    // The root type is no C++ base, so it is visited once, after all that are.
    return inherited || Kind() == TypeKind::Any ? nullptr : TypeOf<Value>().Walk(members, flags, visit, true);
}

template <class M>
std::vector<const M*> Type::Collect(std::deque<M> Type::* members, BindingFlags flags) const {
    std::vector<const M*> found;
    // The visitor never answers true, so `Walk` passes over every visible member and its own
    // result is null.
    Walk(members, flags, [&](const M& member) {
        found.push_back(&member);
        return false;
    });
    return found;
}

std::vector<const Field*> Type::Fields(BindingFlags flags) const {
    return Collect(&Type::m_Fields, flags);
}

std::vector<const Property*> Type::Properties(BindingFlags flags) const {
    return Collect(&Type::m_Properties, flags);
}

std::vector<const Method*> Type::Methods(BindingFlags flags) const {
    return Collect(&Type::m_Methods, flags);
}

// `Static` is added so that a caller such as `Create` can ask with `Public` alone. The bases are
// not walked, as their constructors do not make this type.
std::vector<const Constructor*> Type::Constructors(BindingFlags flags) const {
    std::vector<const Constructor*> found;
    for (const Constructor& constructor : m_Constructors)
        if (IsVisible(constructor, flags | BindingFlags::Static, false))
            found.push_back(&constructor);
    return found;
}

const Field* Type::FindField(std::string_view name, BindingFlags flags) const {
    return Walk(&Type::m_Fields, flags, Named(name));
}

const Property* Type::FindProperty(std::string_view name, BindingFlags flags) const {
    return Walk(&Type::m_Properties, flags, Named(name));
}

const Method* Type::FindMethod(std::string_view name, BindingFlags flags) const {
    return Walk(&Type::m_Methods, flags, Named(name));
}

// Parameter types are compared by address, with no widening. The default empty list finds the
// constructor without parameters.
const Constructor* Type::FindConstructor(BindingFlags flags, std::span<const Type* const> exactTypes) const {
    for (const Constructor* constructor : Constructors(flags))
        if (std::ranges::equal(constructor->parameters, exactTypes, {}, &Parameter::type))
            return constructor;
    return nullptr;
}

// Fields come before properties within each type, whatever order they were registered in. No flags
// are consulted, which is how private members of bases are included.
std::vector<const DataMember*> Type::StoredMembers() const {
    std::vector<const DataMember*> stored;
    for (const Inherited& base : m_Bases)
        std::ranges::copy(base.type->StoredMembers(), std::back_inserter(stored));
    for (const Field& field : m_Fields)
        if (field.isStored)
            stored.push_back(&field);
    for (const Property& property : m_Properties)
        if (property.isStored)
            stored.push_back(&property);
    return stored;
}

// Methods are tried first, with the arguments as given and then, if the flags allow it, filled up
// with defaults. When no method fits, the call falls through to a field and then to a property.
Value Type::InvokeMember(std::string_view name, BindingFlags flags, const Value& target,
                         std::span<Value> arguments) const {
    using enum BindingFlags;
    if (HasAny(flags, InvokeMethod)) {
        std::vector<const Method*> overloads = Methods(flags);
        std::erase_if(overloads, [&](const Method* method) { return method->name != name; });
        if (const Method* method = ChooseOverload(overloads, arguments))
            return method->Invoke(target, arguments);
        for (const Method* method : overloads) {
            std::vector<Value> all = WithDefaults(*method, arguments);
            if (HasAny(flags, OptionalParameters) && method->Accepts(all, true)) {
                Value result = method->Invoke(target, all);
                // The method worked on the copy in `all`, so anything it wrote to its parameters
                // is carried back. Only the caller's own arguments are copied; the added defaults
                // are dropped.
                std::copy_n(all.begin(), arguments.size(), arguments.begin());
                return result;
            }
        }
    }

    // No argument means a read and one means a write. More than one can only have been meant for a
    // method, so it ends in the exception even if a field has the name.
    const bool reads = arguments.empty();
    const DataMember* member = HasAny(flags, reads ? GetField : SetField) ? FindField(name, flags) : nullptr;
    if (!member && HasAny(flags, reads ? GetProperty : SetProperty))
        member = FindProperty(name, flags);
    if (!member || arguments.size() > 1)
        throw MissingMemberError(m_FullName + " has no member '" + std::string(name) +
                                 "' for these arguments.");
    if (reads)
        return member->Get(target);
    member->Set(target, arguments[0]);
    return {};
}

Value Type::Create(std::span<Value> arguments) const {
    if (const Constructor* constructor = ChooseOverload(Constructors(BindingFlags::Public), arguments))
        return constructor->Invoke({}, arguments);
    // Numbers and other plain values need no registered constructor to be created without
    // arguments. This relies on the order of `TypeKind`: a kind after `Struct` gets no such
    // fallback and throws.
    if (Kind() <= TypeKind::Struct && arguments.empty() && m_Shape.makeDefault)
        return DefaultValue();
    throw MissingMemberError(m_FullName + " has no public constructor for these arguments.");
}

} // namespace Base
