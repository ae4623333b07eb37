#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// A picture on a canvas: a sprite, tinted by the colour. Without a sprite it shows the plain colour, and
/// while the sprite waits for its atlas, nothing. Main thread only.
class Image : public Graphic {
public:
    Handle<Sprite> sprite;

    void PopulateMesh(GraphicMesh& mesh, const Rect& area) const override;
};

} // namespace Engine
