#pragma once

#include "base/reflection/Attribute.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace Base {

class Type;
template <class T>
class ClassBuilder;

/// A named set of registered types: a library of the host, or hot-update code. Assemblies form one list for
/// the whole process, in the order of their definition, and are never removed.
///
/// Lookups are safe on any thread. Registration is for the main thread, and needs Registration.h.
class Assembly : public Attributed {
public:
    /// Always a new one, also when the name is taken.
    static Assembly& Define(std::string name, std::string version = "1.0.0.0", std::string copyright = {});

    /// "System", with the built-in types, comes first.
    static std::vector<const Assembly*> All();

    /// The newest of that name, or null.
    static const Assembly* Find(std::string_view name);

    Assembly(std::string name, std::string version, std::string copyright);
    Assembly(const Assembly&) = delete;

    const std::string& Name() const { return m_Name; }
    const std::string& Version() const { return m_Version; }
    const std::string& Copyright() const { return m_Copyright; }
    std::string DisplayName() const { return m_Name + ", Version=" + m_Version; }

    /// Whether it was put together while the game runs, rather than built. Some searches skip those.
    bool IsDynamic() const { return m_IsDynamic; }
    void MarkDynamic() { m_IsDynamic = true; }

    /// In the order of their registration.
    std::vector<const Type*> Types() const;

    /// By full name, with case; null when there is none.
    const Type* FindType(std::string_view fullName) const;

    /// `Bases` are the direct base classes and interfaces that reflection should know, in any order of
    /// registration. A type can be registered once.
    template <class T, class... Bases>
    ClassBuilder<T> Class(std::string fullName);

    /// A class whose objects are values: small, copied, and made without a constructor.
    template <class T>
    ClassBuilder<T> Struct(std::string fullName);

    template <class T, class... Bases>
    ClassBuilder<T> Interface(std::string fullName);

    /// A class with static members only.
    template <class T>
    ClassBuilder<T> StaticClass(std::string fullName);

    /// A class template, named with a backquote and its number of parameters: "Game.Crate`1".
    template <template <class...> class Template>
    void Generic(std::string fullName);

    /// One class of a template that was registered with `Generic`.
    template <template <class...> class Template, class... Arguments>
    ClassBuilder<Template<Arguments...>> Instantiation();

    template <class E>
    void Enum(std::string fullName, std::initializer_list<std::pair<const char*, E>> enumerators);

private:
    friend class TypeBuilder;

    void Add(const Type& type);

    std::string m_Name;
    std::string m_Version;
    std::string m_Copyright;
    bool m_IsDynamic = false;
    std::vector<const Type*> m_Types;
    std::map<std::string, const Type*, std::less<>> m_TypesByName;
};

} // namespace Base
