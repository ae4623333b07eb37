#pragma once

#include "engine/core/Handle.h"

#include <vector>

namespace Ocq {

class Oc_Buoyancy;

/// The enabled components that act on the water or ride it. Each lists itself. Main thread only.
class Oc_WaterDynamicScripts {
public:
    static const std::vector<Engine::Handle<Oc_Buoyancy>>& buoyancyScripts();
    static void AddBuoyancyScript(const Engine::Handle<Oc_Buoyancy>& script);
    static void RemoveBuoyancyScript(const Engine::Handle<Oc_Buoyancy>& script);
};

} // namespace Ocq
