#pragma once

#include <functional>
#include <string>

namespace VertexAnimation {

// Each gets every event's function name, and the event's argument of its own type. Any may be empty.
using StringEventCallback = std::function<void(const std::string&, const std::string&)>;
using IntEventCallback = std::function<void(const std::string&, int)>;
using FloatEventCallback = std::function<void(const std::string&, float)>;

} // namespace VertexAnimation
