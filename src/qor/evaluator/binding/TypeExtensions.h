#pragma once

#include "base/reflection/Type.h"
#include "qor/evaluator/TypeOrNamespace.h"

namespace Torsk {

using ValueList = std::vector<Base::Value>;

/// Expressions see private members too.
inline constexpr Base::BindingFlags DefaultFlags =
    Base::BindingFlags::Public | Base::BindingFlags::NonPublic | Base::BindingFlags::InheritedStatics;
inline constexpr Base::BindingFlags InstanceFlags = DefaultFlags | Base::BindingFlags::Instance;
inline constexpr Base::BindingFlags StaticFlags = DefaultFlags | Base::BindingFlags::Static;

/// Finds members through the reflector, and calls them. What is not found is null. Any thread.
///
/// The first overload that matches wins. An argument matches a parameter that it can be assigned to, with no
/// widening of numbers; none, whose type is null, matches every parameter.
class TypeExtensions {
public:
    /// Static members when `instance` is none. A name may be both a property and a field.
    static void GetPropertyOrField(const Base::Type& type, std::string_view name,
                                   const Base::Property*& property, const Base::Field*& field,
                                   const Base::Value& instance);

    static const Base::Method* GetMethod(const Base::Type& type, std::string_view name,
                                         Base::BindingFlags flags, const ValueList& arguments);

    /// Throws when the method that matches is not registered for `genericTypes`.
    static const Base::Method* GetGenericMethod(const Base::Type& type, std::string_view name,
                                                Base::BindingFlags flags, const TypeList& genericTypes,
                                                const TypeList& argumentTypes);

    static const Base::Method* GetExtensionMethod(const Base::Type& type, std::string_view name,
                                                  const ValueList& arguments);

    /// `arguments` receives the completed list, and what the method wrote to its by-reference parameters.
    static Base::Value Invoke(const Base::Method& method, const Base::Value& target, ValueList& arguments,
                              bool completingDefaultArgs);

    /// "F(Int32, String, null)".
    static std::string FormatMethodName(std::string_view name, const ValueList& arguments);

    static TypeList OfTypes(const ValueList& values);
};

} // namespace Torsk
