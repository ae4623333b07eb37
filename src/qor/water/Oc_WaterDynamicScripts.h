#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {
class Sun;
}

namespace Ocq {

class Oc_Buoyancy;
class Oc_InteractWithWater;

/// The enabled components that act on the water or ride it. Each lists itself. Main thread only.
class Oc_WaterDynamicScripts {
public:
    static constexpr int DefaultInteractWavesCapacity = 2;
    static constexpr int DefaultBuoyancyCapacity = 2;

    static const std::vector<Engine::Handle<Oc_Buoyancy>>& buoyancyScripts();
    static void AddBuoyancyScript(const Engine::Handle<Oc_Buoyancy>& script);
    static void RemoveBuoyancyScript(const Engine::Handle<Oc_Buoyancy>& script);

    static const std::vector<Engine::Handle<Oc_InteractWithWater>>& interactScripts();
    static void AddInteractScript(const Engine::Handle<Oc_InteractWithWater>& script);
    static void RemoveInteractScript(const Engine::Handle<Oc_InteractWithWater>& script);

    /// The interactors whose objects lie closer than `areaSize` to `areaPos`, in the order they were listed.
    /// Only the first `endIdx` entries are valid; the array is reused by the next call, and only grows.
    static const std::vector<Engine::Handle<Oc_InteractWithWater>>&
    GetInteractScriptsInArea(Engine::Vec3 areaPos, int areaSize, int& endIdx);

    /// Kept for shaders that light the water with more than the sun; nothing adds to it yet.
    static std::vector<Engine::Handle<Engine::Sun>>& ActiveLights();
};

} // namespace Ocq
