#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Calls the start and per-frame callbacks of running components, in the order in which they began to run,
/// and passes the app's events on to them. Internal to this library.
class ComponentScheduler {
public:
    static ComponentScheduler& Get();

    ComponentScheduler();

    void Add(Component& component);
    void Remove(Component& component);

    /// For good: the component does not override this callback.
    void Drop(Component& component, Component::PerFrame callback);

private:
    /// Leavers only leave a gap, so that callbacks can change a list during its walk.
    struct List {
        std::vector<Component*> components;
        bool hasGaps = false;
    };

    void StartNewcomers();
    void Enlist(Component& component);
    void Unlist(Component& component, Component::PerFrame callback);
    void Run(Component::PerFrame callback, void (Component::*method)());
    void CloseGaps(Component::PerFrame callback);
    static void TellAwake(const std::function<void(Component&)>& tell);

    std::vector<Handle<Component>> m_Newcomers;
    std::array<List, Component::PerFrameCount> m_Lists;
};

} // namespace Engine
