#pragma once

#include "base/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

/// Finds what lies under a pointer. A scene whose UI takes input has one. Main thread only.
class UiEventSystem final : public Component {
public:
    using Hits = std::vector<Handle<SceneObject>>;

    /// The running one that was enabled first, or null.
    static Handle<UiEventSystem> Current();

    /// Appends every object under a pixel of the screen, topmost first: graphics, then the world.
    void RayCast(Vec2 position, Hits& hits) const;

    /// Lets objects of the world be hit: a handler appends those under the position, nearest first.
    Base::Event<Vec2, Hits&> castingIntoWorld;

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
