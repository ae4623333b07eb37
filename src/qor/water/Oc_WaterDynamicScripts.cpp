#include "qor/water/Oc_WaterDynamicScripts.h"

#include "base/Immortal.h"

#include <algorithm>

using namespace Engine;

namespace Ocq {
namespace {

std::vector<Handle<Oc_Buoyancy>>& Floating() {
    static Base::Immortal<std::vector<Handle<Oc_Buoyancy>>> scripts;
    return *scripts;
}

} // namespace

const std::vector<Handle<Oc_Buoyancy>>& Oc_WaterDynamicScripts::buoyancyScripts() {
    return Floating();
}

void Oc_WaterDynamicScripts::AddBuoyancyScript(const Handle<Oc_Buoyancy>& script) {
    if (std::ranges::find(Floating(), script) == Floating().end())
        Floating().push_back(script);
}

void Oc_WaterDynamicScripts::RemoveBuoyancyScript(const Handle<Oc_Buoyancy>& script) {
    std::erase(Floating(), script);
}

} // namespace Ocq
