#include "base/reflection/TypeBuilder.h"

#include "base/Error.h"
#include "base/reflection/Assembly.h"

namespace Base {

TypeBuilder::TypeBuilder(Assembly& assembly, Type& type, std::string fullName, TypeKind kind) : m_Type(type) {
    if (type.m_Assembly)
        throw InvalidOperationError(type.FullName() + " is already registered.");
    type.m_FullName = std::move(fullName);
    if (type.Kind() == TypeKind::Class)
        type.m_Shape.kind = kind;
    assembly.Add(type);
    type.m_Assembly = &assembly;
}

void TypeBuilder::AddBase(const Type& base, void* (*upcast)(void*)) {
    m_Type.m_Bases.push_back({&base, upcast});
}

void TypeBuilder::AddEnumerator(std::string name, std::int64_t number) {
    m_Type.m_Enumerators.emplace_back(std::move(name), number);
}

void TypeBuilder::AddField(DataMember field) {
    Field& added = m_Type.m_Fields.emplace_back(Field{std::move(field)});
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
    Require(m_LastMethod, "The method before Out").parameters.at(parameter).isOut = true;
}

void TypeBuilder::Adopt(Member& member, DataMember* asData, Method* asMethod) {
    member.declaringType = &m_Type;
    m_Last = &member;
    m_LastData = asData;
    m_LastMethod = asMethod;
}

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
