/*
 * Keeps the process-wide lists of water scripts and answers which interactors are near a point.
 * The lists live in one object built on first use, and are changed through the add and remove
 * calls here. The area query copies its hits into a scratch list, so the registered list stays
 * untouched.
 */
#include "qor/water/Oc_WaterDynamicScripts.h"

#include "base/Immortal.h"
#include "engine/graphics/Lighting.h"
#include "qor/water/dynamic/Oc_InteractWithWater.h"

#include <algorithm>

using namespace Engine;

namespace Ocq {
namespace {

struct Lists {
    Lists() {
        interacting.reserve(Oc_WaterDynamicScripts::DefaultInteractWavesCapacity);
        floating.reserve(Oc_WaterDynamicScripts::DefaultBuoyancyCapacity);
    }

    std::vector<Handle<Oc_Buoyancy>> floating;
    std::vector<Handle<Oc_InteractWithWater>> interacting;
    // Sized, not merely reserved, because GetInteractScriptsInArea writes by index.
    std::vector<Handle<Oc_InteractWithWater>> near =
        std::vector<Handle<Oc_InteractWithWater>>(Oc_WaterDynamicScripts::DefaultInteractWavesCapacity);
    std::vector<Handle<Sun>> lights;
};

Lists& GetLists() {
    static Base::Immortal<Lists> lists;
    return *lists;
}

template <class T>
void AddOnce(std::vector<Handle<T>>& list, const Handle<T>& script) {
    // Keeps a script from being listed, and so returned by the area query, twice.
    if (std::ranges::find(list, script) == list.end())
        list.push_back(script);
}

} // namespace

const std::vector<Handle<Oc_Buoyancy>>& Oc_WaterDynamicScripts::buoyancyScripts() {
    return GetLists().floating;
}

void Oc_WaterDynamicScripts::AddBuoyancyScript(const Handle<Oc_Buoyancy>& script) {
    AddOnce(GetLists().floating, script);
}

void Oc_WaterDynamicScripts::RemoveBuoyancyScript(const Handle<Oc_Buoyancy>& script) {
    std::erase(GetLists().floating, script);
}

const std::vector<Handle<Oc_InteractWithWater>>& Oc_WaterDynamicScripts::interactScripts() {
    return GetLists().interacting;
}

void Oc_WaterDynamicScripts::AddInteractScript(const Handle<Oc_InteractWithWater>& script) {
    AddOnce(GetLists().interacting, script);
}

void Oc_WaterDynamicScripts::RemoveInteractScript(const Handle<Oc_InteractWithWater>& script) {
    std::erase(GetLists().interacting, script);
}

const std::vector<Handle<Oc_InteractWithWater>>&
Oc_WaterDynamicScripts::GetInteractScriptsInArea(Vec3 areaPos, int areaSize, int& endIdx) {
    Lists& lists = GetLists();
    // Makes room for the case that every interactor is in range, so the index below cannot run
    // past the end. With 2 slots and 3 interactors the size becomes 4, as 4.5 is cut.
    if (lists.near.size() < lists.interacting.size())
        lists.near.resize(static_cast<std::size_t>(static_cast<double>(lists.interacting.size()) * 1.5));
    endIdx = 0;
    // Null handles are skipped, and a script exactly areaSize away is left out.
    for (const Handle<Oc_InteractWithWater>& script : lists.interacting)
        if (script && glm::distance(script->t().Position(), areaPos) < static_cast<float>(areaSize))
            lists.near[static_cast<std::size_t>(endIdx++)] = script;
    return lists.near;
}

std::vector<Handle<Sun>>& Oc_WaterDynamicScripts::ActiveLights() {
    return GetLists().lights;
}

} // namespace Ocq
