#pragma once

#include <cstddef>

// Stand-ins for what C++ has no type for. They are only ever named, in `TypeOf` and in registrations.

namespace Base {

/// The type parameter at this position of a generic method's signature.
template <std::size_t Position>
struct TypeParameter {};

/// A class template itself, without arguments.
template <template <class...> class Template>
struct Definition {};

/// A class template over type parameters, in a generic method's signature. Lists, maps and sequences need
/// none: write `std::vector<TypeParameter<0>>`.
template <template <class...> class Template, class... Arguments>
struct Open {};

/// The definition of the interface that every list and array has, and that a `std::span<const T>` parameter
/// asks for.
struct SequenceDefinition {};

} // namespace Base
