/*
 * Writes registrations into a `Type` through its private members. The first constructor names the
 * type and ties it to its assembly; the `Add` methods then append members, and the modifiers act
 * on whichever was appended last. That makes the order of calls significant, and `Adopt` keeps the
 * three pointers that record it.
 */
#include "base/reflection/TypeBuilder.h"

#include "base/Error.h"
#include "base/reflection/Assembly.h"

namespace Base {

TypeBuilder::TypeBuilder(Assembly& assembly, Type& type, std::string fullName, TypeKind kind) : m_Type(type) {
    // Tested before anything is changed, so a refused registration leaves the type as it was.
    if (type.m_Assembly)
        throw InvalidOperationError(type.FullName() + " is already registered.");
    const bool isRenamed = type.m_FullName != fullName;
    type.m_FullName = std::move(fullName);
    if (type.Kind() == TypeKind::Class)
        type.m_Shape.kind = kind;
    assembly.Add(type);
    // Must come before the renaming, which skips types that have an assembly. Otherwise a generic
    // type registered under a name of its own would get its composed name back.
    type.m_Assembly = &assembly;
    if (isRenamed)
        Type::RenameComposedTypes();
}

void TypeBuilder::SetGeneric(const Type& definition, std::vector<const Type*> arguments) {
    m_Type.m_Shape.definition = &definition;
    m_Type.m_Shape.arguments = std::move(arguments);
}

void TypeBuilder::AddBase(const Type& base, void* (*upcast)(void*)) {
    m_Type.m_Bases.push_back({&base, upcast});
}

void TypeBuilder::AddEnumerator(std::string name, std::int64_t number) {
    m_Type.m_Enumerators.emplace_back(std::move(name), number);
}

void TypeBuilder::AddField(DataMember field) {
    // The members live in deques, so appending one does not move the others, and both `m_Last` and
    // pointers returned by lookups stay valid.
    Field& added = m_Type.m_Fields.emplace_back(Field{std::move(field)});
    // Instance fields are stored unless `SetStored` says otherwise. `AddProperty` leaves the flag
    // as it came.
    added.isStored = !added.isStatic;
    Adopt(added, &added, nullptr);
}

void TypeBuilder::AddProperty(DataMember property) {
    Property& added = m_Type.m_Properties.emplace_back(Property{std::move(property)});
    Adopt(added, &added, nullptr);
}

void TypeBuilder::AddMethod(Method method, ParameterNames names) {
    AdoptMethod(m_Type.m_Methods.emplace_back(std::move(method)), names);
}

void TypeBuilder::AddConstructor(Method constructor, ParameterNames names) {
    AdoptMethod(m_Type.m_Constructors.emplace_back(Constructor{std::move(constructor)}), names);
}

void TypeBuilder::AddAttribute(std::shared_ptr<const Attribute> attribute) {
    (m_Last ? static_cast<Attributed&>(*m_Last) : m_Type).AddAttribute(std::move(attribute));
}

void TypeBuilder::SetAccess(Access access) {
    Require(m_Last, "The member before an access modifier").access = access;
}

void TypeBuilder::SetStored(bool isStored) {
    Require(m_LastData, "The field or property before a storage modifier").isStored = isStored;
}

void TypeBuilder::SetOut(std::size_t parameter) {
    // Parameters count from 0, and `at` throws `std::out_of_range` for an index beyond the last.
    Require(m_LastMethod, "The method before Out").parameters.at(parameter).isOut = true;
}

void TypeBuilder::AddInstantiation(Method made, std::vector<const Type*> arguments) {
    Method& definition = Require(m_LastMethod, "The generic method before an instantiation");
    if (!definition.isGenericDefinition || made.parameters.size() != definition.parameters.size())
        throw InvalidOperationError("The instantiation does not fit " + definition.name + ".");

    // The definition learns from its instantiation whether it is static. This has to precede the
    // next line, which copies the definition's whole `Member` part back over the instantiation.
    // Since that is a copy, access or attributes set on the definition later do not reach it.
    definition.isStatic = made.isStatic;
    static_cast<Member&>(made) = definition;
    for (std::size_t i = 0; i < made.parameters.size(); ++i) {
        // Only the closed type is the instantiation's own; the name, the default and the out mark
        // come from the definition.
        const Type* closed = made.parameters[i].type;
        made.parameters[i] = definition.parameters[i];
        made.parameters[i].type = closed;
    }
    made.genericArguments = std::move(arguments);
    definition.instantiations.push_back(std::move(made));
}

// At most one of `asData` and `asMethod` is set, so a storage modifier after a method, or `SetOut`
// after a field, finds a null pointer.
void TypeBuilder::Adopt(Member& member, DataMember* asData, Method* asMethod) {
    member.declaringType = &m_Type;
    m_Last = &member;
    m_LastData = asData;
    m_LastMethod = asMethod;
}

// Names may be fewer than the parameters: with two parameters and only "count" given, the second
// is called "arg1" and has no default.
void TypeBuilder::AdoptMethod(Method& method, ParameterNames names) {
    Adopt(method, nullptr, &method);
    if (names.size() > method.parameters.size())
        throw ArgumentCountError(m_Type.FullName() + "." + method.name + " has more names than parameters.");
    for (std::size_t i = 0; i < method.parameters.size(); ++i) {
        const bool isNamed = i < names.size();
        method.parameters[i].name = isNamed ? names.begin()[i].name : "arg" + std::to_string(i);
        method.parameters[i].defaultValue = isNamed ? names.begin()[i].defaultValue : std::nullopt;
    }
}

} // namespace Base
