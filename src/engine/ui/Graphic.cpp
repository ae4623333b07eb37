/*
 * Builds the mesh of a plain rectangle, which is what a graphic draws unless it overrides
 * `PopulateMesh`.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectangleTransform.h"

namespace Engine {

void GraphicMesh::Clear() {
    vertices.clear();
    indices.clear();
    texture = nullptr;
}

void GraphicMesh::AddRectangle(const Rect& area, Color color, const Rect& uv) {
    // Indices go in before the vertices, so the current count is the first new corner: a second
    // rectangle gets 4, 5, 6, 6, 5, 7.
    for (const unsigned corner : {0, 1, 2, 2, 1, 3})
        indices.push_back(static_cast<std::uint16_t>(vertices.size() + corner));
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)})
        vertices.push_back(
            {area.Min() + corner * area.Size(), uv.Min() + corner * uv.Size(), ToOverlayColor(color)});
}

void Graphic::PopulateMesh(GraphicMesh& mesh, const Rect& area) const {
    mesh.AddRectangle(area, color);
}

void Graphic::OnWake() {
    if (!Owner()->GetComponent<RectangleTransform>())
        Owner()->AddComponent<RectangleTransform>();
}

} // namespace Engine
