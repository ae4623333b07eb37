#pragma once

#include "base/reflection/Members.h"

#include <deque>

namespace Base {

class Assembly;

/// Describes one C++ type; get it from `TypeOf` or by name. Types are compared by address and live as long as
/// the process. Lookups are safe on any thread, apart from those on a type that is just being registered.
///
/// A lookup gives the type's own members in the order of their registration, then its bases'. It never gives
/// a base's private members, and a base's statics only with `InheritedStatics`.
class Type : public Attributed {
public:
    Type(const std::type_info& info, const TypeShape& shape);
    Type(const Type&) = delete;

    /// A registered type, or null. Of two with one name, the one in the assembly that was loaded first.
    static const Type* Find(std::string_view fullName);
    static const Type* Find(const std::type_info& info);

    const std::string& FullName() const { return m_FullName; }
    std::string Name() const;
    std::string Namespace() const;
    std::string ToString() const { return m_FullName; }

    /// Null while the type is not registered.
    const Assembly* GetAssembly() const { return m_Assembly; }

    TypeKind Kind() const { return m_Shape.kind; }
    const TypeShape& Shape() const { return m_Shape; }
    bool IsPrimitive() const { return Kind() >= TypeKind::Bool && Kind() <= TypeKind::Double; }
    bool IsNumber() const { return Kind() >= TypeKind::UInt8 && Kind() <= TypeKind::Double; }
    bool IsEnum() const { return Kind() == TypeKind::Enum; }
    bool IsArray() const { return m_Shape.count && !m_Shape.add; }
    bool IsAbstract() const { return m_IsAbstract; }
    bool IsSealed() const { return m_IsSealed; }
    bool IsStoredAsArray() const { return m_IsStoredAsArray; }

    /// A definition is named with a backquote and its number of parameters; a type made from it adds its
    /// arguments in square brackets.
    bool IsGenericDefinition() const { return m_IsGenericDefinition; }
    bool IsGenericParameter() const { return Kind() == TypeKind::GenericParameter; }
    bool IsGeneric() const { return GenericDefinition() != nullptr; }
    const Type* GenericDefinition() const { return m_IsGenericDefinition ? this : m_Shape.definition; }
    std::span<const Type* const> GenericArguments() const { return m_Shape.arguments; }

    /// The type of this definition over these arguments. Nothing is compiled at run time, so it must have
    /// been registered, or be a container that some member uses; else this throws `ArgumentError`.
    const Type& MakeGeneric(std::span<const Type* const> arguments) const;

    /// The first base that is no interface, else the root type; null for the root and for interfaces.
    const Type* BaseType() const;
    std::vector<const Type*> Interfaces() const;
    bool IsAssignableFrom(const Type& other) const;

    /// An attribute of this type or, failing that, of the nearest base that has one.
    template <class A>
    const A* FindInheritedAttribute() const {
        const A* own = FindAttribute<A>();
        return own || !BaseType() ? own : BaseType()->FindInheritedAttribute<A>();
    }

    std::vector<const Field*> Fields(BindingFlags flags) const;
    std::vector<const Property*> Properties(BindingFlags flags) const;
    std::vector<const Method*> Methods(BindingFlags flags) const;
    std::vector<const Constructor*> Constructors(BindingFlags flags) const;

    /// The first match, or null.
    const Field* FindField(std::string_view name, BindingFlags flags) const;
    const Property* FindProperty(std::string_view name, BindingFlags flags) const;
    const Method* FindMethod(std::string_view name, BindingFlags flags) const;
    const Constructor* FindConstructor(BindingFlags flags,
                                       std::span<const Type* const> exactTypes = {}) const;

    /// The stored fields and properties, private ones too, from the farthest base down.
    std::vector<const DataMember*> StoredMembers() const;

    /// Calls, reads or writes the member that the name, the flags and the arguments select; with flags for
    /// both reading and writing, an argument means writing. Throws `MissingMemberError` when there is none.
    Value InvokeMember(std::string_view name, BindingFlags flags, const Value& target,
                       std::span<Value> arguments = {}) const;

    /// A new object, by the public constructor that takes these arguments.
    Value Create(std::span<Value> arguments = {}) const;

    /// Zero, empty or default-constructed; none for a type that has no such value.
    Value DefaultValue() const { return m_Shape.makeDefault ? m_Shape.makeDefault() : Value(); }

    /// An enumeration's named values.
    const std::vector<std::pair<std::string, std::int64_t>>& Enumerators() const { return m_Enumerators; }

private:
    friend class TypeBuilder;
    friend class Value;

    struct Inherited {
        const Type* type;
        void* (*upcast)(void*);
    };

    /// Names a generic type or an array after its arguments, whose own names change when they are registered.
    static void RenameComposedTypes();

    /// Null when `target` is not this type or one of its bases.
    void* Upcast(void* object, const Type& target) const;
    bool IsUsable(void* object) const;

    /// Stops at the first member for which `visit` answers true, and gives that member.
    template <class M, class Visit>
    const M* Walk(std::deque<M> Type::* members, BindingFlags flags, const Visit& visit,
                  bool inherited = false) const;
    template <class M>
    std::vector<const M*> Collect(std::deque<M> Type::* members, BindingFlags flags) const;

    TypeShape m_Shape;
    std::string m_FullName;
    const Assembly* m_Assembly = nullptr;
    std::vector<Inherited> m_Bases;
    std::function<bool(void*)> m_IsUsable;
    bool m_IsAbstract = false;
    bool m_IsSealed = false;
    bool m_IsGenericDefinition = false;
    bool m_IsStoredAsArray = false;
    std::deque<Field> m_Fields;
    std::deque<Property> m_Properties;
    std::deque<Method> m_Methods;
    std::deque<Constructor> m_Constructors;
    std::vector<std::pair<std::string, std::int64_t>> m_Enumerators;
};

/// The full names between square brackets, with commas.
std::string ListNames(std::span<const Type* const> types);

} // namespace Base
