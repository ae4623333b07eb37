#pragma once

#include "engine/scene/Component.h"

namespace VertexAnimation {

/// Puts the mesh renderer of its object under the baked player on that object or above it.
class RendererTag final : public Engine::Component {};

} // namespace VertexAnimation

/// A mark for the game's own use.
class RendererLayer final : public Engine::Component {};
