/*
 * Lays out the graphics of the enabled canvases and draws them from back to front. `LayOutAll`
 * sorts the canvases and walks each one's objects, passing areas down in canvas units and storing
 * them in pixels. `DrawAll` then has each graphic fill a shared mesh and hands that to the
 * overlay.
 */
#include "engine/ui/Canvas.h"

#include "engine/graphics/Enabled.h"
#include "engine/graphics/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectangleTransform.h"

#include <algorithm>

namespace Engine {
namespace {

/// A canvas further down is left out: it lays out its own objects.
void LayOut(const SceneObject& object, const Rect& area, float scale,
            std::vector<Canvas::Placement>& placed) {
    for (const Handle<Component>& component : object.Components())
        if (const auto graphic = component.As<Graphic>(); graphic && graphic->IsRunning())
            placed.push_back(
                {graphic, {area.x * scale, area.y * scale, area.width * scale, area.height * scale}});

    for (const Handle<SceneObject>& child : object.Children()) {
        if (!child->IsActive() || child->GetComponent<Canvas>())
            continue;
        // A child without a rectangle passes its parent's area on unchanged.
        const auto rectangle = child->GetComponent<RectangleTransform>();
        LayOut(*child, rectangle ? rectangle->Within(area) : area, scale, placed);
    }
}

} // namespace

std::vector<Canvas::Placement> Canvas::LayOutAll() {
    std::vector<Canvas*> canvases;
    // The upper bound lies after equal orders, so canvases with the same order stay in the order
    // in which they were enabled.
    for (Canvas* canvas : Enabled<Canvas>())
        canvases.insert(std::ranges::upper_bound(canvases, canvas->order, {}, &Canvas::order), canvas);

    std::vector<Placement> placed;
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->PixelsPerUnit();
        const Vec2 size = Vec2(Screen::Size()) / scale;
        LayOut(*canvas->Owner(), {0, 0, size.x, size.y}, scale, placed);
    }
    return placed;
}

void Canvas::DrawAll() {
    if (!Screen::IsDrawn())
        return;
    GraphicMesh mesh;
    for (const auto& [graphic, area] : LayOutAll()) {
        mesh.Clear();
        if (graphic) // One that was drawn before may have destroyed it.
            graphic->PopulateMesh(mesh, area);
        // Also skips a destroyed graphic, whose mesh is still empty, before `GetMaterial` is
        // called on it below.
        if (mesh.indices.empty())
            continue;
        // Flips y, which graphics count from the bottom: on a screen 600 high, 100 becomes 500.
        for (OverlayVertex& vertex : mesh.vertices)
            vertex.position.y = static_cast<float>(Screen::Size().y) - vertex.position.y;
        DrawOverlay({mesh.vertices, mesh.indices, mesh.texture, std::nullopt, graphic->GetMaterial()});
    }
}

void Canvas::OnEnable() {
    Enabled<Canvas>().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Enabled<Canvas>(), this);
}

float Canvas::PixelsPerUnit() const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0)
        return 1;
    // The smaller ratio lets both sides fit: 800 by 600 on a screen of 1600 by 900 gives min(2,
    // 1.5) = 1.5.
    const Vec2 fit = Vec2(Screen::Size()) / referenceSize;
    const float scale = std::min(fit.x, fit.y);
    // `LayOutAll` divides by this, so an empty screen must not give 0.
    return scale > 0 ? scale : 1;
}

} // namespace Engine
