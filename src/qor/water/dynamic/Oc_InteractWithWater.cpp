/*
 * Turns the motion of one point on an object into a push and a contact size for the ripples.
 * OnUpdate measures how far that point moved since the last frame and stores the force. GetForce
 * hands out that force and works out the size for a given water height, so it has to run before
 * GetIntersectionSize is read.
 */
#include "qor/water/dynamic/Oc_InteractWithWater.h"

#include "base/reflection/Registration.h"
#include "engine/core/Geometry.h"
#include "qor/water/Oc_WaterDynamicScripts.h"

using namespace Engine;

namespace Ocq {
namespace {

constexpr float MaxMetresPerFrame = 1;
constexpr float LargeContact = 1; // Metres; larger ones push less, down to a quarter at 10 m.
constexpr float LargestContact = 10;
constexpr float LargeContactShare = 0.25f;

} // namespace

Transform& Oc_InteractWithWater::t() {
    if (!m_Transform)
        m_Transform = &GetTransform();
    return *m_Transform;
}

float Oc_InteractWithWater::GetForce(float waterHeight) {
    // A size of 0 would divide by 0, and a NaN drawn into the object map would spread over all the water.
    const float reach = Size / 2;
    // With Size 0.15 the reach is 0.075, so a point 0.03 from the surface gets a share of 0.6 and
    // a size of 0.09.
    const float share = reach > 0 ? 1 - Clamp01(std::abs(transformPointPos.y - waterHeight) / reach) : 0;
    sizeRelativeToHeight = std::isfinite(share) ? Size * share : 0;
    return force;
}

void Oc_InteractWithWater::OnWake() {
    lastPos = t().Position();
}

void Oc_InteractWithWater::OnEnable() {
    Oc_WaterDynamicScripts::AddInteractScript(this);
    // Starting from the present contact point keeps a move made while disabled from counting as
    // one big push.
    lastPos = transformPointPos = ContactPoint();
}

void Oc_InteractWithWater::OnDisable() {
    Oc_WaterDynamicScripts::RemoveInteractScript(this);
}

void Oc_InteractWithWater::OnUpdate() {
    transformPointPos = ContactPoint();
    const float moved = glm::distance(transformPointPos, std::exchange(lastPos, transformPointPos));
    float push = std::min(moved, MaxMetresPerFrame) * Strength;
    // A contact of 5 m keeps 1 - 0.75 * 0.5 = 0.625 of its push.
    if (Size > LargeContact)
        push += (LargeContactShare * push - push) * Clamp01(Size / LargestContact);
    force = push - Pressure;
}

void Oc_InteractWithWater::RegisterType(Base::Assembly& assembly) {
    using Self = Oc_InteractWithWater;
    assembly.Class<Self, Component>("Ocq.Oc_InteractWithWater")
        .Constructor<>()
        .Field("Size", &Self::Size)
        .Field("Strength", &Self::Strength)
        .Field("Pressure", &Self::Pressure)
        .Field("Offset", &Self::Offset)
        .Method("GetForce", &Self::GetForce, {"waterHeight"})
        .Method("GetIntersectionSize", &Self::GetIntersectionSize);
}

} // namespace Ocq
