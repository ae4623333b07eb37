/*
 * Floats a rigid body by pushing it at sample points cut from its collider or mesh. Enabling cuts
 * the points, welds them down to the limit and works out the lift. Each fixed step then refreshes
 * the body's settings, pushes the voxels, and uses their mean depth to drive the body to a target
 * or, with no target, holds it to whichever limits are on. The presets, the storm flag and the
 * water handle are shared by all instances. Enabling does nothing until waking has found the body
 * and the collider.
 */
#include "qor/water/buoyancy/Oc_Buoyancy.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/reflection/Registration.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/Oc_WaterDynamicScripts.h"
#include "qor/water/WaterSystem.h"

using namespace Engine;

namespace Ocq {
namespace {

constexpr float Tolerance = 0.01f;
constexpr float ArrivalDistanceSquared = 0.01f;
constexpr float DampingInAir = 0.2f;
constexpr float FallbackDensity = 10;

BuoyancyParam g_NormalParam{330, 8, 35, 1, -3, 3, 0.5f};
BuoyancyParam g_StormParam{330, 4, 200, 1, -3, 2, 0.7f};
bool g_DebugForces = false;

Handle<WaterSystem>& SharedWater() {
    static Base::Immortal<Handle<WaterSystem>> water;
    return *water;
}

// Leaves differences of up to 0.01 alone, so the refresh in each fixed step does not rewrite a
// value that already fits.
void SetIfDifferent(float& value, float wanted) {
    if (std::abs(value - wanted) > Tolerance)
        value = wanted;
}

void SetCenterHeight(RigidBody& body, float height) {
    if (std::abs(body.centerOfMass.y - height) > Tolerance)
        body.centerOfMass = {0, height, 0};
}

float LimitTilt(float degrees, float anchor) {
    // The remainder brings the difference into -180 to 180, so wrapped angles still compare. With
    // anchor 0, 350 degrees reads as -10 and stays, while 340 reads as -20 and is held at -12.
    const float tilt = std::remainder(degrees - anchor, 360.0f);
    return anchor + std::clamp(tilt == -180 ? 180 : tilt, -Oc_Buoyancy::MaxAngle, Oc_Buoyancy::MaxAngle);
}

} // namespace

bool Oc_Buoyancy::IsStorm = false;
Handle<WaterSystem>& Oc_Buoyancy::WaterInstance = SharedWater();

BuoyancyParam& Oc_Buoyancy::Param() {
    return IsStorm ? g_StormParam : g_NormalParam;
}

bool Oc_Buoyancy::DebugForces() {
    return g_DebugForces;
}

void Oc_Buoyancy::SetDebugForces(bool debug) {
    g_DebugForces = debug;
}

void Oc_Buoyancy::FloatToTarget(Vec3 pos) {
    // Drive measures the way from height 0, so a height kept here would count as distance still to
    // go.
    TargetPos = {pos.x, 0, pos.z};
    EnableFloatToTarget = true;
}

void Oc_Buoyancy::OnWake() {
    m_RigidBody = Owner()->GetComponent<RigidBody>();
    m_Collider = Owner()->GetComponent<Collider>();
    if (!m_RigidBody || !m_Collider)
        throw Base::InvalidOperationError("Oc_Buoyancy needs a rigid body and a collider on its object.");
    m_OriginalUseGravity = m_RigidBody->hasGravity;
    m_IsInited = true;
}

void Oc_Buoyancy::OnEnable() {
    if (!m_IsInited)
        return;
    m_RigidBody->hasGravity = m_OriginalUseGravity;
    m_OriginalPosition = GetTransform().Position();
    Oc_WaterDynamicScripts::AddBuoyancyScript(this);
    if (OvverideCenterOfMass)
        m_RigidBody->centerOfMass = GetTransform().PointToLocal(OvverideCenterOfMass->Position());
    voxels = SliceIntoVoxels(isConcave && Owner()->GetComponent<MeshCollider>());
    // Sized before the weld, which can only shorten voxels, so an index into voxels is in range
    // here too. The zeros mean that a voxel pushes nothing until the water has first answered for
    // it.
    currentForces.assign(voxels.size(), {});
    WeldPoints(voxels, VoxelsLimit);
    UpdateForceParam();
}

void Oc_Buoyancy::OnDisable() {
    Oc_WaterDynamicScripts::RemoveBuoyancyScript(this);
    if (!m_IsInited || !m_RigidBody)
        return;
    m_RigidBody->hasGravity = false;
    m_RigidBody->frozenPosition = m_RigidBody->frozenRotation = FrozenAxes::All();
    GetTransform().SetEulerAngles({0, GetTransform().EulerAngles().y, 0});
}

void Oc_Buoyancy::OnFixedUpdate() {
    if (!m_IsInited || !m_RigidBody || !WaterInstance)
        return;
    UpdateForceParam();
    const float meanDepth = PushVoxels(*WaterInstance);
    // A drive and the limits exclude each other, as the local limit would write the old x and z
    // back and undo the movement.
    if (EnableFloatToTarget)
        Drive(meanDepth);
    else
        ProcessRestrict();
}

Bounds Oc_Buoyancy::GetCurrentBounds() const {
    if (VolumeSource == ModelSourceEnum::Collider) {
        const Handle<MeshCollider> mesh = Owner()->GetComponent<MeshCollider>();
        return mesh ? mesh->WorldBounds() : m_Collider->WorldBounds();
    }
    const Handle<MeshRenderer> renderer = Owner()->GetComponent<MeshRenderer>();
    if (!renderer)
        throw Base::InvalidOperationError("Oc_Buoyancy needs a renderer to take its volume from a mesh.");
    return renderer->WorldBounds();
}

std::vector<Vec3> Oc_Buoyancy::SliceIntoVoxels(bool concave) const {
    if (const Handle<BoxCollider> box = m_Collider.As<BoxCollider>(); box && !concave)
        return GridIn({box->Center(), box->Size()}, true);
    std::vector<Vec3> points =
        concave ? SliceConcave(*Owner()->GetComponent<MeshCollider>()) : GridIn(GetCurrentBounds(), true);
    for (Vec3& point : points)
        point = GetTransform().PointToLocal(point);
    return points;
}

std::vector<Vec3> Oc_Buoyancy::SliceConcave(MeshCollider& collider) const {
    const Bounds bounds = GetCurrentBounds();
    std::vector<Vec3> points = GridIn(bounds, false);
    // As a convex hull the collider would report its hollows as solid, so the test runs on the
    // real surface and the flag is put back afterwards.
    const bool wasConvex = std::exchange(collider.isConvex, false);
    std::erase_if(points, [&](Vec3 point) { return !PointIsInsideMeshCollider(collider, point); });
    collider.isConvex = wasConvex;
    if (points.empty())
        points.push_back(bounds.center);
    return points;
}

std::vector<Vec3> Oc_Buoyancy::GridIn(const Bounds& bounds, bool singleLayerAtBottom) const {
    const Vec3 slices(SlicesPerAxisX, SlicesPerAxisY, SlicesPerAxisZ);
    // Points sit at cell centres: a side from -1 to 1 in two slices gives -0.5 and 0.5. A single
    // layer with singleLayerAtBottom set lies at the lowest height instead. A slice count of 0
    // yields no points, as the loops do not run.
    const Vec3 inCell(0.5f, singleLayerAtBottom && SlicesPerAxisY < 2 ? 0 : 0.5f, 0.5f);
    std::vector<Vec3> points;
    for (int i = 0; i < SlicesPerAxisX; ++i)
        for (int j = 0; j < SlicesPerAxisY; ++j)
            for (int k = 0; k < SlicesPerAxisZ; ++k)
                points.push_back(bounds.Min() + (Vec3(i, j, k) + inCell) * bounds.size / slices);
    return points;
}

bool Oc_Buoyancy::PointIsInsideMeshCollider(Collider& collider, Vec3 point) {
    constexpr float Far = 1000;
    const std::array directions{Axis::Up,    -Axis::Up,     -Axis::Right,
                                Axis::Right, Axis::Forward, -Axis::Forward};
    // Each ray starts 1000 units out and ends at the point, so a hit means that some surface lies
    // on that side. In an open bowl the ray from above reaches the point unhindered, and the point
    // counts as outside.
    return std::ranges::all_of(directions, [&](Vec3 direction) {
        return collider.CastRay({point - direction * Far, direction}, Far).has_value();
    });
}

// Compares each pair once and keeps the earlier one on a tie. For two or more points firstIndex
// ends below secondIndex, which WeldPoints relies on; a shorter list just gives 0 and 1.
void Oc_Buoyancy::FindClosestPoints(const std::vector<Vec3>& list, int& firstIndex, int& secondIndex) {
    firstIndex = 0;
    secondIndex = 1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < std::ssize(list); ++i) {
        for (int j = i + 1; j < std::ssize(list); ++j) {
            if (const float distance = glm::distance(list[i], list[j]); distance < best) {
                best = distance;
                firstIndex = i;
                secondIndex = j;
            }
        }
    }
}

void Oc_Buoyancy::WeldPoints(std::vector<Vec3>& list, int targetCount) {
    // Each pass swaps two points for their middle: 27 points and a limit of 16 take 11 passes. A
    // limit below 2 switches welding off.
    while (targetCount >= 2 && std::ssize(list) > targetCount) {
        int first = 0;
        int second = 0;
        FindClosestPoints(list, first, second);
        const Vec3 middle = (list[first] + list[second]) / 2.0f;
        // The higher index goes first, so that the lower one still names the right point.
        list.erase(list.begin() + second);
        list.erase(list.begin() + first);
        list.push_back(middle);
    }
}

void Oc_Buoyancy::UpdateForceParam() {
    if (UseStaticBuoyancyParam)
        return UpdateStaticForceParam();
    SetIfDifferent(m_RigidBody->angularDrag, AngularDrag);
    SetIfDifferent(m_RigidBody->drag, Drag);
    if (!OvverideCenterOfMass)
        SetCenterHeight(*m_RigidBody, CenterOfMassY);
    UpdateLift(Density);
}

void Oc_Buoyancy::UpdateStaticForceParam() {
    const BuoyancyParam& preset = Param();
    SetIfDifferent(m_RigidBody->mass, preset.StaticMass);
    SetIfDifferent(m_RigidBody->drag, preset.StaticDrag);
    SetIfDifferent(m_RigidBody->angularDrag, preset.StaticAngularDrag);
    SetCenterHeight(*m_RigidBody, preset.StaticCenterOfMass);
    SetIfDifferent(Damper, preset.StaticDamper);
    NormalForce = preset.StaticNormalForce;
    // Set again in each step, so clearing it has no effect while the static preset is in use.
    localRestrict = true;
    UpdateLift(preset.StaticDensity > 0 ? preset.StaticDensity : FallbackDensity);
}

void Oc_Buoyancy::UpdateLift(float density) {
    // Mass over density is the volume, so this is the weight of that much water. With mass 1,
    // density 330 and gravity 9.81 it is about 29.7, or 3.7 for each of 8 voxels. A density of 0
    // gives no lift instead of a division by zero.
    m_ArchimedesForceMagnitude =
        density == 0 ? 0 : m_RigidBody->mass / density * std::abs(Gravity.y) * WATER_DENSITY;
    localArchimedesForce.y =
        voxels.empty() ? 0 : m_ArchimedesForceMagnitude / static_cast<float>(voxels.size());
}

float Oc_Buoyancy::PushVoxels(WaterSystem& water) {
    RigidBody& body = *m_RigidBody;
    float meanDepth = 0;
    for (std::size_t i = 0; i < voxels.size(); ++i) {
        const Vec3 point = GetTransform().PointToWorld(voxels[i]);
        bool isEmpty = false;
        // Without a fresh height, the last force keeps the body afloat.
        if (const Oc_WaterSurfaceData surface = water.GetWaterSurfaceData(point, isEmpty);
            surface.IsActualDataReady) {
            // Positive under water. The lift grows with the root of the depth and is full from 1
            // down: 0.25 gives half of it, and a voxel above the surface gets damping alone.
            const float depth = surface.Position.y + WaterPosOffsetY - point.y;
            // Works against the velocity at the point, so it slows turning as well as drifting.
            // With mass 1, damper 0.5 and speed 2 it is 1 under water and 0.2 above.
            const Vec3 damping =
                -body.VelocityAt(point) * body.mass * Damper * (depth < 0 ? DampingInAir : 1);
            currentForces[i] = damping + std::sqrt(Clamp01(depth)) * localArchimedesForce;
            meanDepth += Clamp01(depth) / static_cast<float>(voxels.size());
        }
        body.PushAt(currentForces[i], point);
    }
    return meanDepth;
}

void Oc_Buoyancy::Drive(float meanDepth) {
    const Vec3 position = GetTransform().Position();
    const Vec3 way = TargetPos - Vec3(position.x, 0, position.z);
    if (glm::dot(way, way) > ArrivalDistanceSquared) {
        m_RigidBody->frozenPosition = {};
        m_RigidBody->frozenRotation = {.y = true};
        // The push fades as the body leaves the water and is zero when no voxel is under it.
        const float strength = FloatTargetForce * m_ArchimedesForceMagnitude * std::sqrt(Clamp01(meanDepth));
        m_RigidBody->Push(DirectionOf({way.x, 0, way.z}) * strength);
    } else {
        // On arrival the present place becomes the anchor, in the parent's space, so that a local
        // restriction holds the body here from the next step instead of pulling it back to the old
        // one.
        EnableFloatToTarget = false;
        m_LocalRestrictPos = GetTransform().LocalPosition();
        m_LocalRestrictEuler = GetTransform().LocalEulerAngles();
    }
}

void Oc_Buoyancy::ProcessRestrict() {
    Transform& transform = GetTransform();
    if (isRestrictY) {
        const Vec3 position = transform.Position();
        transform.SetPosition({position.x, m_OriginalPosition.y, position.z});
    }
    if (!localRestrict)
        return;
    // The body may still bob and tilt. Writing x, z and the heading back removes whatever drift
    // got in while those axes were free.
    m_RigidBody->frozenPosition = {.x = true, .z = true};
    m_RigidBody->frozenRotation = {.y = true};
    const float height = std::clamp(transform.LocalPosition().y, -MaxOffsetY, MaxOffsetY);
    transform.SetLocalPosition({m_LocalRestrictPos.x, height, m_LocalRestrictPos.z});
    const Vec3 angles = transform.LocalEulerAngles();
    const Vec3 anchor = m_LocalRestrictEuler;
    transform.SetLocalEulerAngles({LimitTilt(angles.x, anchor.x), anchor.y, LimitTilt(angles.z, anchor.z)});
}

void Oc_Buoyancy::RegisterType(Base::Assembly& assembly) {
    using Self = Oc_Buoyancy;
    assembly.Enum<ModelSourceEnum>(
        "Ocq.Oc_Buoyancy.ModelSourceEnum",
        {{"Collider", ModelSourceEnum::Collider}, {"Mesh", ModelSourceEnum::Mesh}});
    // WaterInstance is a reference, so its address here is that of the shared handle itself.
    assembly.Class<Self, Component>("Ocq.Oc_Buoyancy")
        .Constructor<>()
        .Field("IsStorm", &Self::IsStorm)
        .Field("WaterInstance", &Self::WaterInstance)
        .Property("DebugForces", &Self::DebugForces, &Self::SetDebugForces)
        .Field("EnableFloatToTarget", &Self::EnableFloatToTarget)
        .Field("TargetPos", &Self::TargetPos)
        .Field("UseStaticBuoyancyParam", &Self::UseStaticBuoyancyParam)
        .Field("FloatTargetForce", &Self::FloatTargetForce)
        .Field("VolumeSource", &Self::VolumeSource)
        .Field("OvverideCenterOfMass", &Self::OvverideCenterOfMass)
        .Field("Density", &Self::Density)
        .Field("SlicesPerAxisX", &Self::SlicesPerAxisX)
        .Field("SlicesPerAxisY", &Self::SlicesPerAxisY)
        .Field("SlicesPerAxisZ", &Self::SlicesPerAxisZ)
        .Field("isConcave", &Self::isConcave)
        .Field("VoxelsLimit", &Self::VoxelsLimit)
        .Field("AngularDrag", &Self::AngularDrag)
        .Field("Drag", &Self::Drag)
        .Field("NormalForce", &Self::NormalForce)
        .Field("isRestrictY", &Self::isRestrictY)
        .Field("localRestrict", &Self::localRestrict)
        .Field("WaterPosOffsetY", &Self::WaterPosOffsetY)
        .Field("CenterOfMassY", &Self::CenterOfMassY)
        .Field("Damper", &Self::Damper)
        .Method("FloatToTarget", &Self::FloatToTarget, {"pos"});
}

} // namespace Ocq
