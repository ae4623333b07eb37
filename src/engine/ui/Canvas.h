#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {

class Graphic;

/// The root of a piece of UI. It covers the screen and shows the graphics on and below its object: children
/// over their parent, later siblings over earlier ones. Main thread only.
class Canvas final : public Component {
public:
    /// The canvas is scaled so that this many units just fit on the screen. Zero makes a unit a pixel.
    Vec2 referenceSize;

    /// Higher lies on top; among equals, the one enabled last.
    int order = 0;

    struct Placement {
        Handle<Graphic> graphic;
        Rect area; ///< In pixels from the bottom left of the screen.
    };

    /// The running graphics of all canvases, from back to front.
    static std::vector<Placement> LayOutAll();

    /// Run by the frame loop.
    static void DrawAll();

private:
    void OnEnable() override;
    void OnDisable() override;

    float PixelsPerUnit() const;
};

} // namespace Engine
