#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Base {
class Assembly;
}

namespace Ocq {

/// Makes its object push the water where `Oc_DynamicWaves` simulates it: the further the object moves in a
/// frame, the stronger the push. Put it on anything that moves through the water, a boat or a swimmer.
///
/// It lists itself with `Oc_WaterDynamicScripts` while it is enabled. Main thread only.
class Oc_InteractWithWater final : public Engine::Component {
public:
    float Size = 0.15f;  ///< The contact's diameter, in metres.
    float Strength = 1;  ///< The push for each metre moved in a frame, up to a metre.
    float Pressure = 0;  ///< Taken off the push.
    Engine::Vec3 Offset; ///< The contact point, in the object's own space.

    static void RegisterType(Base::Assembly& assembly);

    Engine::Transform& t();

    /// Answers the push of the last frame, and sizes the contact by how far the point lies from
    /// `waterHeight`: it shrinks to nothing at half its size above or below.
    float GetForce(float waterHeight);
    /// The contact's size as of the last `GetForce`.
    float GetIntersectionSize() const { return sizeRelativeToHeight; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Engine::Vec3 ContactPoint() { return t().PointToWorld(Offset); }

    Engine::Handle<Engine::Transform> m_Transform;
    float force = 0;
    float sizeRelativeToHeight = 0;
    Engine::Vec3 transformPointPos;
    Engine::Vec3 lastPos;
};

} // namespace Ocq
