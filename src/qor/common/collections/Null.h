#pragma once

#include "base/Error.h"

#include <type_traits>

namespace Qor::Detail {

/// Whether a pointer, a smart pointer or a handle refers to nothing. Other values are never null.
template <class T>
bool IsNull(const T& value) {
    if constexpr (std::is_null_pointer_v<T>)
        return true;
    else if constexpr (requires { value.Id(), value.Get(); })
        return value.Id() == 0; // A destroyed object is still a key.
    else if constexpr (std::is_pointer_v<T> || requires { typename T::element_type; })
        return value == nullptr;
    else
        return false;
}

template <class Key>
const Key& CheckedKey(const Key& key) {
    if (IsNull(key))
        throw Base::ArgumentNullError("key");
    return key;
}

/// The answer of a `TryGetValue`: copies what was found, or the default value.
template <class T>
bool CopyFound(const T* found, T& value) {
    value = found ? *found : T();
    return found != nullptr;
}

} // namespace Qor::Detail
