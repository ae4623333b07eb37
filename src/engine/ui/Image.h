#pragma once

#include "engine/core/Color.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A picture on a canvas: a sprite, tinted by a colour. Main thread only.
class Image : public Component {
public:
    Handle<Sprite> sprite;
    Color color{1, 1, 1, 1};
};

} // namespace Engine
