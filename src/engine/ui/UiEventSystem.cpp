/*
 * Keeps the enabled event systems in a list and collects the objects under a point from the canvas
 * layout.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/graphics/Enabled.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Handle<UiEventSystem> UiEventSystem::Current() {
    return Enabled<UiEventSystem>().empty() ? nullptr : Enabled<UiEventSystem>().front();
}

void UiEventSystem::RayCast(Vec2 position, Hits& hits) const {
    const std::vector<Canvas::Placement> placed = Canvas::LayOutAll();
    // The layout runs from back to front, so walking it backwards yields the topmost graphic
    // first.
    for (auto next = placed.rbegin(); next != placed.rend(); ++next)
        if (next->graphic->isRayCastTarget && next->area.Contains(position))
            hits.push_back(next->graphic->Owner());
    // Raised last, so that hits in the world follow those on the UI.
    castingIntoWorld.Raise(position, hits);
}

void UiEventSystem::OnEnable() {
    Enabled<UiEventSystem>().push_back(this);
}

void UiEventSystem::OnDisable() {
    std::erase(Enabled<UiEventSystem>(), this);
}

} // namespace Engine
