#pragma once

#include "base/reflection/Type.h"

namespace Base {

/// A parameter as a registration names it: `"count"`, or `{"count", 1}` with a default value.
struct ParameterName {
    ParameterName(const char* name) : name(name) {}
    template <class T>
    ParameterName(const char* name, T&& defaultValue)
        : name(name), defaultValue(Value::Of(std::forward<T>(defaultValue))) {}

    const char* name;
    std::optional<Value> defaultValue;
};

using ParameterNames = std::initializer_list<ParameterName>;

/// The part of a registration that does not depend on the C++ type. Use it through Registration.h.
class TypeBuilder {
public:
    /// `kind` only counts for a type that is not already a primitive, a text, an enumeration or a container.
    TypeBuilder(Assembly& assembly, Type& type, std::string fullName, TypeKind kind);

    /// Adds to a type without registering it.
    explicit TypeBuilder(Type& type) : m_Type(type) {}

    void AddBase(const Type& base, void* (*upcast)(void*));
    void AddEnumerator(std::string name, std::int64_t number);
    void AddField(DataMember field);
    void AddProperty(DataMember property);
    void AddMethod(Method method, ParameterNames names);
    void AddConstructor(Method constructor, ParameterNames names);

    void SetGenericDefinition() { m_Type.m_IsGenericDefinition = true; }
    void SetGeneric(const Type& definition, std::vector<const Type*> arguments);
    void SetAbstract() { m_Type.m_IsAbstract = true; }
    void SetSealed() { m_Type.m_IsSealed = true; }
    void SetStoredAsArray() { m_Type.m_IsStoredAsArray = true; }
    void SetUsableTest(std::function<bool(void*)> isUsable) { m_Type.m_IsUsable = std::move(isUsable); }

    // These change the member that was added last; an attribute goes to the type while there is none.
    void AddAttribute(std::shared_ptr<const Attribute> attribute);
    void SetAccess(Access access);
    void SetStored(bool isStored);
    void SetOut(std::size_t parameter);
    void AddInstantiation(Method made, std::vector<const Type*> arguments);

private:
    void Adopt(Member& member, DataMember* asData, Method* asMethod);
    void AdoptMethod(Method& method, ParameterNames names);

    Type& m_Type;
    Member* m_Last = nullptr;
    DataMember* m_LastData = nullptr;
    Method* m_LastMethod = nullptr;
};

} // namespace Base
