#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// What a preset gives each body that uses it.
struct BuoyancyParam {
    float StaticDensity = 0; ///< In kilograms a cubic metre; 0 or less stands for 10.
    float StaticDrag = 0;
    float StaticAngularDrag = 0;
    float StaticMass = 0;
    float StaticCenterOfMass = 0; ///< A height in the object's own space.
    float StaticNormalForce = 0;
    float StaticDamper = 0;
};

/// Floats an object on `WaterInstance`. Add it after the object's rigid body and collider.
///
/// Enabling cuts the object into a few sample points, its voxels, so the settings that shape them count from
/// the next enabling. Each fixed step lifts every voxel by its depth. Disabling leaves the body level, frozen
/// and without gravity. Main thread only.
class Oc_Buoyancy final : public Engine::Component {
public:
    enum class ModelSourceEnum : std::int32_t { Collider, Mesh };

    static constexpr float WATER_DENSITY = 1000;
    static constexpr float MaxAngle = 12;
    static constexpr float MaxOffsetY = 4;

    static bool IsStorm;
    /// Nothing floats while this is null.
    static Engine::Handle<WaterSystem>& WaterInstance;

    /// The storm preset or the calm one.
    static BuoyancyParam& Param();
    /// For the game's own use.
    static bool DebugForces();
    static void SetDebugForces(bool debug);

    static void RegisterType(Base::Assembly& assembly);

    bool EnableFloatToTarget = false;
    Engine::Vec3 TargetPos;
    /// Takes mass, drags, centre of mass, damper and density from `Param`, and turns `localRestrict` on.
    bool UseStaticBuoyancyParam = true;
    float FloatTargetForce = 2;
    ModelSourceEnum VolumeSource = ModelSourceEnum::Mesh; ///< A box collider is used whatever this says.
    Engine::Handle<Engine::Transform> OvverideCenterOfMass;
    float Density = 450;
    std::int32_t SlicesPerAxisX = 2;
    std::int32_t SlicesPerAxisY = 2; ///< A single layer lies at the bottom.
    std::int32_t SlicesPerAxisZ = 2;
    bool isConcave = false; ///< Keeps only the voxels inside a mesh collider.
    std::int32_t VoxelsLimit = 16;
    float AngularDrag = 0.25f;
    float Drag = 0.25f;
    float NormalForce = 0.2f;
    bool isRestrictY = false; ///< Holds the height at which the component was enabled.
    /// Holds the body where its last drive ended, at first the parent's origin, within `MaxAngle` of its tilt
    /// there and `MaxOffsetY` of the parent's height.
    bool localRestrict = false;
    float WaterPosOffsetY = 0;
    float CenterOfMassY = -3;
    float Damper = 0.1f;

    /// Drives the body over the water until it is within 0.1 m of `pos`, whose height is ignored.
    void FloatToTarget(Engine::Vec3 pos);

    /// In the object's own space.
    const std::vector<Engine::Vec3>& Voxels() const { return voxels; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

    Engine::Bounds GetCurrentBounds() const;
    std::vector<Engine::Vec3> SliceIntoVoxels(bool concave) const;
    std::vector<Engine::Vec3> SliceConcave(Engine::MeshCollider& collider) const;
    std::vector<Engine::Vec3> GridIn(const Engine::Bounds& bounds, bool singleLayerAtBottom) const;
    static bool PointIsInsideMeshCollider(Engine::Collider& collider, Engine::Vec3 point);
    static void FindClosestPoints(const std::vector<Engine::Vec3>& list, int& firstIndex, int& secondIndex);
    static void WeldPoints(std::vector<Engine::Vec3>& list, int targetCount);

    void UpdateForceParam();
    void UpdateStaticForceParam();
    void UpdateLift(float density);

    /// Answers the voxels' mean depth, each counted up to a metre.
    float PushVoxels(WaterSystem& water);
    void Drive(float meanDepth);
    void ProcessRestrict();

    Engine::Handle<Engine::RigidBody> m_RigidBody;
    Engine::Handle<Engine::Collider> m_Collider;
    bool m_IsInited = false;
    bool m_OriginalUseGravity = true;
    Engine::Vec3 m_OriginalPosition;

    std::vector<Engine::Vec3> voxels;
    std::vector<Engine::Vec3> currentForces;
    float m_ArchimedesForceMagnitude = 0;
    Engine::Vec3 localArchimedesForce;

    Engine::Vec3 m_LocalRestrictPos;
    Engine::Vec3 m_LocalRestrictEuler;
};

} // namespace Ocq
