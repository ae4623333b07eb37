#pragma once

#include "base/Immortal.h"

#include <vector>

namespace Engine {

/// The running components of one type, in the order in which they were enabled. Each adds and removes itself.
template <class T>
std::vector<T*>& Enabled() {
    static Base::Immortal<std::vector<T*>> components;
    return *components;
}

} // namespace Engine
