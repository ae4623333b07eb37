/*
 * Describes the physics components to the reflection system and hooks the simulation into the
 * frame loop's physics phase. Registration runs once, however often it is asked for, and brings in
 * the graphics module first.
 */
#include "engine/physics/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Module.h"
#include "engine/graphics/Module.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/Simulation.h"

namespace Engine {
namespace {

void RegisterComponents(Base::Assembly& assembly) {
    // Has no constructor because Collider is abstract.
    assembly.Class<Collider, Component>("Engine.Collider");
    // Both values go through their setters, which drop the shape built from the old box.
    assembly.Class<BoxCollider, Collider>("Engine.BoxCollider")
        .Constructor<>()
        .Property("Center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Stored()
        .Property("Size", &BoxCollider::Size, &BoxCollider::SetSize)
        .Stored();
    // The mesh needs its setter for the same reason; isConvex can be a plain field because
    // GetShape reads it on each call.
    assembly.Class<MeshCollider, Collider>("Engine.MeshCollider")
        .Constructor<>()
        .Property("Mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh)
        .Stored()
        .Field("isConvex", &MeshCollider::isConvex);

    assembly.Struct<FrozenAxes>("Engine.FrozenAxes")
        .Field("x", &FrozenAxes::x)
        .Field("y", &FrozenAxes::y)
        .Field("z", &FrozenAxes::z);
    // Plain fields are enough here, since each step reads them afresh.
    assembly.Class<RigidBody, Component>("Engine.RigidBody")
        .Constructor<>()
        .Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("hasGravity", &RigidBody::hasGravity)
        .Field("centerOfMass", &RigidBody::centerOfMass)
        .Field("frozenPosition", &RigidBody::frozenPosition)
        .Field("frozenRotation", &RigidBody::frozenRotation)
        .Field("velocity", &RigidBody::velocity)
        .Field("angularVelocity", &RigidBody::angularVelocity)
        .Method("Push", &RigidBody::Push, {"force"})
        .Method("PushAt", &RigidBody::PushAt, {"force", "point"});
}

} // namespace

void RegisterPhysicsModule() {
    static bool isRegistered = false;
    // The flag is set before the work, so a nested call returns at once.
    if (std::exchange(isRegistered, true))
        return;
    RegisterGraphicsModule();
    RegisterComponents(EngineAssembly());
    FrameLoop::On(FramePhase::Physics).Add([] { Bullet::Simulate(Clock::DeltaTime()); });
}

} // namespace Engine
