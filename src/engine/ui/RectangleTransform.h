#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Lays its object out within the rectangle of its parent. Lengths are in the canvas's units, y upward; the
/// object's `Transform` plays no part. Main thread only.
class RectangleTransform final : public Component {
public:
    /// Two corners, as fractions of the parent's rectangle.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};

    /// How much larger the rectangle is than the space between the anchors.
    Vec2 size{100};

    /// From the middle of the anchors to the middle of the rectangle.
    Vec2 offset;

    Rect Within(const Rect& parent) const {
        const Vec2 min = parent.Min() + parent.Size() * anchorMin + offset - size / 2.0f;
        const Vec2 extent = parent.Size() * (anchorMax - anchorMin) + size;
        return {min.x, min.y, extent.x, extent.y};
    }
};

} // namespace Engine
