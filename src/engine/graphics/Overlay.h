#pragma once

#include "engine/core/Geometry.h"
#include "engine/graphics/Material.h"

namespace Engine {

struct OverlayVertex {
    Vec2 position; ///< In pixels from the top left of the screen.
    Vec2 uv;
    std::uint32_t color = 0xffffffff; ///< Red in the lowest byte, opacity in the highest.
};

struct OverlayBatch {
    std::span<const OverlayVertex> vertices;
    std::span<const std::uint16_t> indices; ///< Three to a triangle, facing either way.
    Handle<Texture> texture;                ///< White when null.
    std::optional<Rect> scissor;            ///< In the vertices' coordinates.
    Handle<Material> material;              ///< In place of "Hidden/Overlay", with the same inputs.
};

/// Blends flat triangles over the screen, at once; call it in the `Gui` phase. Does nothing in a frame whose
/// screen is not drawn. Throws `ArgumentError` for an index beyond the vertices.
void DrawOverlay(const OverlayBatch& batch);

std::uint32_t ToOverlayColor(Color color);

} // namespace Engine
