/*
 * Floats a crate on water whose heights the test writes to a file itself, steps the physics by
 * 0.02 s at a time and checks where the crate ends up. The fixture routes asset loading to that
 * file, shares one water system through the static Oc_Buoyancy::WaterInstance and builds the body
 * with its buoyancy component. Slice settings take effect when the component is enabled, so tests
 * that change them call Reslice afterwards. Other tests swap the water's heights, the pose or the
 * whole body, and then simulate again.
 */
#include "base/io/File.h"
#include "engine/scene/ObjectTemplate.h"
#include "qor/water/Module.h"
#include "qor/water/Oc_WaterDynamicScripts.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/buoyancy/Oc_Buoyancy.h"
#include "qor/water/meshes/Ocq_SplineMesh.h"
#include "qor/water/support/WaterAssets.h"
#include "support/GraphicsTest.h"

using namespace Engine;
using namespace Ocq;

namespace {

// The requested name is ignored: whatever is asked for, the bytes come from `path`.
struct HeightFile : WaterAssets {
    bool Exists(const std::string&) override { return true; }
    Handle<Texture> LoadTexture(const std::string&) override { return nullptr; }
    Base::Bytes LoadBytes(const std::string&) override { return Base::ReadAllBytes(path); }

    std::string path;
};

/// A crate of side 1 with one layer of voxels, over flat water at height 0.
struct BuoyancyTest : Testing::GraphicsTest {
    BuoyancyTest() {
        Ocq::RegisterModule();
        // The path and the water instance must both be set before UseHeights, which writes to the
        // one and names the heights on the other.
        heights->path = m_Data / "heights.bytes";
        WaterAssets::Install(heights);
        Oc_Buoyancy::WaterInstance = Place<WaterSystem>();
        UseHeights("flat", {{{{0}}}, 0, 1, 100, 1, 1, 0});
        body = Place<BoxCollider>({0, 1, 0})->Owner()->AddComponent<RigidBody>();
        crate = body->Owner()->AddComponent<Oc_Buoyancy>();
        crate->SlicesPerAxisY = 1;
        Reslice();
    }

    // The file is written before the name changes, so that a load under the new name finds the new
    // heights. Each set in these tests has a name of its own.
    void UseHeights(std::string name, const Ocq_FFT_BakeHeightData& set) {
        set.SerializeToFile(heights->path);
        Oc_Buoyancy::WaterInstance->StaticHeightMapPath = std::move(name);
    }

    // Enabling rebuilds the voxels from the current settings. Disabling freezes the body and
    // enabling does not undo that, so the axes are released by hand; without it the crate would
    // hang where it is.
    void Reslice() {
        crate->SetEnabled(false);
        crate->SetEnabled(true);
        body->frozenPosition = body->frozenRotation = {};
    }

    static void Simulate(int steps) { Step(steps, 0.02); }
    Transform& Pose() const { return body->GetTransform(); }
    // Depth of a level crate's underside below height 0: with its centre at 0.4 it draws 0.1.
    // Negative once the underside is above 0.
    float Draught() const { return 0.5f - Pose().Position().y; }

    std::shared_ptr<HeightFile> heights = std::make_shared<HeightFile>();
    Handle<RigidBody> body;
    Handle<Oc_Buoyancy> crate;
};

TEST_F(BuoyancyTest, ABoxSettlesAtTheSquareOfItsRelativeDensity) {
    // Starts tilted, so the check of Up below shows that the crate also rights itself.
    Pose().SetEulerAngles({8, 0, -5});
    Simulate(3000);
    // 0.1089 is 0.33 squared. At full strength the lift is 1000 / Density times the weight;
    // growing with the root of the depth, it would balance the weight at the square of Density /
    // 1000.
    EXPECT_NEAR(Draught(), 0.1089f, 1e-3f);
    EXPECT_GT(Pose().Up().y, 0.9999f);
    EXPECT_EQ(body->drag, 8);

    Oc_Buoyancy::IsStorm = true;
    crate->WaterPosOffsetY = 1;
    Simulate(500);
    // The offset of 1 raises the water the crate feels by a metre, so the draught measured from 0
    // falls by 1.
    EXPECT_NEAR(Draught(), 0.1089f - 1, 1e-3f);
    EXPECT_EQ(std::tuple(body->drag, body->angularDrag, crate->Damper, crate->NormalForce),
              std::tuple(4.0f, 200.0f, 0.7f, 2.0f));

    // Now the component's own Density of 450 counts, giving 0.45 squared, or 0.2025. The mass of
    // 40 does not enter into it.
    crate->UseStaticBuoyancyParam = false;
    crate->WaterPosOffsetY = 0;
    body->mass = 40;
    Simulate(1000);
    EXPECT_NEAR(Draught(), 0.2025f, 1e-3f);
}

TEST_F(BuoyancyTest, FollowsTheWaterAndKeepsItsLastForcesWithoutFreshHeights) {
    // Two frames, at heights 0 and 2. The crate rests on the first until RenderWaves runs with
    // isBakingFFT set, and then settles 2 higher.
    UseHeights("rising", {{{{0}}, {{2}}}, 0, 1, 100, 1, 1, 0});
    Simulate(500);
    EXPECT_NEAR(Draught(), 0.1089f, 1e-3f);
    Oc_Buoyancy::WaterInstance->isBakingFFT = true;
    Oc_Buoyancy::WaterInstance->RenderWaves();
    Simulate(500);
    EXPECT_NEAR(Draught(), 0.1089f - 2, 1e-3f);
    // A set without frames gives no new heights, and the crate must stay up on the forces it last
    // had.
    UseHeights("no frames", {{}, 0, 1, 100, 1, 1, 0});
    Simulate(50);
    EXPECT_NEAR(Draught(), 0.1089f - 2, 2e-3f);

    Oc_Buoyancy::WaterInstance->StaticHeightMapPath.clear();
    Simulate(1000);
    EXPECT_NEAR(Pose().Position().y, -Oc_Buoyancy::MaxOffsetY, 0.05f);
    // Without a path the crate was still held at MaxOffsetY below 0; without the water system it
    // falls on.
    DestroyNow(Oc_Buoyancy::WaterInstance);
    Simulate(100);
    EXPECT_LT(Pose().Position().y, -6);
}

TEST_F(BuoyancyTest, LiftStopsGrowingAMetreDownAndTheAirDampsAFifth) {
    crate->UseStaticBuoyancyParam = false;
    crate->localRestrict = false;
    crate->Drag = crate->AngularDrag = crate->Damper = 0;
    // The first step lets the forces of the new place take hold, and the second one's change of
    // velocity is what is measured.
    const auto change = [&](Vec3 position, Vec3 velocity) {
        Pose().SetPosition(position);
        body->velocity = velocity;
        Simulate(1);
        const float before = body->velocity.y;
        Simulate(1);
        return body->velocity.y - before;
    };
    const float lift = 9.81f * 1000 / 450; // For a mass of 1.
    // (21.8 - 9.81) * 0.02 is about 0.24 m/s, at a depth of 5 m, so the lift must have stopped
    // growing by then.
    EXPECT_NEAR(change({0, -5, 0}, {}), (lift - 9.81f) * 0.02f, 1e-3f);
    crate->Damper = 0.5f;
    // Each of the four voxels is damped by a fifth of v m Damper, and lifts nothing.
    EXPECT_NEAR(change({0, 10, 0}, {0, -10, 0}), (4 * 0.2f * 0.5f * 10 - 9.81f) * 0.02f, 3e-3f);
}

TEST_F(BuoyancyTest, DrivesToATargetAndIsHeldThere) {
    // The target's height of 9 does not matter: the crate is expected back at 1, the height it was
    // placed at.
    crate->FloatToTarget({6, 9, -3});
    Simulate(1000);
    EXPECT_FALSE(crate->EnableFloatToTarget);
    // Arriving ends the drive but not the hold, so a crate moved away must be back after a single
    // step.
    Pose().SetPosition({});
    crate->isRestrictY = true;
    Simulate(1);
    EXPECT_LT(glm::distance(Pose().Position(), {6, 1, -3}), 0.12f);
}

TEST_F(BuoyancyTest, TiltIsLimitedAboutAnyAnchor) {
    // Anchor, tilt and expected tilt, with a limit of 12 degrees either way around the circle.
    // From 359, a tilt of 30 is cut to 371, which is 11; 5 is just 6 degrees off and stays; 300 is
    // cut to 347.
    const float cases[][3] = {{0, 20, 12},   {0, 350, 350}, {0, 340, 348},  {0, 200, 348},
                              {359, 30, 11}, {359, 5, 5},   {359, 300, 347}};
    for (const auto& [anchor, tilt, expected] : cases) {
        Pose().SetEulerAngles({0, 0, anchor});
        // A target at the crate's own position is reached at once and makes the current tilt the
        // anchor, so this must come before the tilt is set.
        crate->FloatToTarget(Pose().Position());
        Simulate(1);
        Pose().SetEulerAngles({0, 0, tilt});
        body->angularVelocity = {};
        Simulate(1);
        EXPECT_NEAR(Pose().EulerAngles().z, expected, 0.3f) << anchor << " " << tilt;
    }
}

TEST_F(BuoyancyTest, DisablingLevelsAndFreezesTheBody) {
    EXPECT_EQ(Oc_WaterDynamicScripts::buoyancyScripts().size(), 1u);
    Pose().SetEulerAngles({10, 70, 5});
    body->velocity = {1, 2, 3};
    crate->SetEnabled(false);
    Simulate(5);
    EXPECT_TRUE(Oc_WaterDynamicScripts::buoyancyScripts().empty());
    EXPECT_EQ(Pose().Position(), Vec3(0, 1, 0));
    // Pitch and roll are levelled while the yaw of 70 is kept.
    EXPECT_LT(glm::distance(Pose().Forward(), FromEuler({0, 70, 0}) * Axis::Forward), 1e-4f);
    EXPECT_FALSE(body->hasGravity);
    crate->SetEnabled(true);
    EXPECT_TRUE(body->hasGravity);
    EXPECT_EQ(body->frozenPosition, FrozenAxes::All());
}

TEST_F(BuoyancyTest, WeldsTheFirstClosestPair) {
    crate->SlicesPerAxisX = 1;
    crate->SlicesPerAxisZ = 4;
    crate->VoxelsLimit = 3;
    Reslice();
    // The four slices lie at z = -0.375, -0.125, 0.125 and 0.375, all neighbours equally close.
    // The first pair is merged into its mean, -0.25, which goes to the end of the list.
    EXPECT_THAT(crate->Voxels(),
                testing::ElementsAre(Vec3(0, -0.5f, 0.125f), Vec3(0, -0.5f, 0.375f), Vec3(0, -0.5f, -0.25f)));
}

TEST_F(BuoyancyTest, AConcaveMeshKeepsOnlyTheVoxelsInsideIt) {
    MeshData hulls;
    for (const float side : {-1.0f, 1.0f}) {
        // Two unit cubes around x = -1 and x = 1 leave a gap from -0.5 to 0.5. Of the three slices
        // along x, the middle one falls into it and is dropped.
        const MeshData cube = MeshData::Cube();
        for (const std::uint32_t index : cube.indices) {
            hulls.indices.push_back(static_cast<std::uint32_t>(hulls.positions.size()));
            hulls.positions.push_back(cube.positions[index] + Vec3(side, 0, 0));
        }
    }
    const auto collider = Place<MeshCollider>({30, 2, 7});
    collider->SetMesh(Create<Mesh>(hulls));
    collider->isConvex = true;
    body = collider->Owner()->AddComponent<RigidBody>();
    crate = collider->Owner()->AddComponent<Oc_Buoyancy>();
    // The default volume source wants a renderer, which this object lacks, so adding the component
    // logs an error before the source is switched to the collider.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("needs a renderer")));
    crate->VolumeSource = Oc_Buoyancy::ModelSourceEnum::Collider;
    crate->isConcave = true;
    crate->SlicesPerAxisX = 3;
    crate->SlicesPerAxisY = crate->SlicesPerAxisZ = 1;
    Reslice();
    EXPECT_THAT(crate->Voxels(), testing::ElementsAre(Vec3(-1, 0, 0), Vec3(1, 0, 0)));
    EXPECT_TRUE(collider->isConvex);
}

TEST_F(BuoyancyTest, ACopyTakesItsVolumeFromTheRendererAndItsCentreFromItsOwnKeel) {
    const auto renderer = Place<MeshRenderer>({4, 0, 0});
    renderer->mesh = Create<Mesh>(MeshData::Cube());
    const auto boat = renderer->Owner();
    boat->AddComponent<MeshCollider>()->SetMesh(renderer->mesh);
    body = boat->AddComponent<RigidBody>();
    const auto keel = SceneObject::Create();
    keel->GetTransform().SetPosition({4, -2, 1});
    keel->SetParent(boat);
    const auto original = boat->AddComponent<Oc_Buoyancy>();
    original->OvverideCenterOfMass = &keel->GetTransform();
    original->UseStaticBuoyancyParam = false;
    body->mass = 7;
    original->SlicesPerAxisY = original->SlicesPerAxisZ = 1;

    // The original is not resliced after its settings change; the copy builds its voxels from the
    // copied counts. The keel at (4, -2, 1) under a boat at (4, 0, 0) gives the local centre (0,
    // -2, 1).
    const auto copy = Clone(boat);
    EXPECT_THAT(copy->GetComponent<Oc_Buoyancy>()->Voxels(),
                testing::ElementsAre(Vec3(-0.25f, -0.5f, 0), Vec3(0.25f, -0.5f, 0)));
    EXPECT_EQ(copy->GetComponent<MeshCollider>()->GetMesh(), renderer->mesh);
    EXPECT_EQ(copy->GetComponent<RigidBody>()->mass, 7);
    EXPECT_EQ(copy->GetComponent<RigidBody>()->centerOfMass, Vec3(0, -2, 1));
}

TEST_F(BuoyancyTest, NoVoxelsNoDensityOrNoBodyDoNoHarm) {
    crate->UseStaticBuoyancyParam = false;
    crate->Density = 0;
    crate->FloatToTarget({5, 0, 0});
    Simulate(50);
    crate->Density = 450;
    crate->SlicesPerAxisX = 0;
    Reslice();
    Simulate(50);
    // A position turned into NaN by the zero density would fail both comparisons. The x near 0
    // also shows that a crate without lift is not driven to its target.
    EXPECT_LT(Pose().Position().y, -5);
    EXPECT_NEAR(Pose().Position().x, 0, 1e-3f);

    Place<Oc_Buoyancy>();
    Simulate(1);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("needs a rigid body")));
}

TEST_F(BuoyancyTest, ARiverReachesToTheFarthestColliderInItsBed) {
    // The boxes reach from y = 48 to 52, so the spline at height 50 runs at the level of both.
    for (const float z : {5.0f, 10.0f})
        Place<BoxCollider>({10, 50, z})->SetSize({100, 4, 1});
    const auto river = Place<Ocq_SplineMesh>({}, {0, 90, 0});
    river->CurrentSplineArray = std::make_shared<Ocq_SplineMesh::SplineArray>();
    river->CurrentSplineArray->Splines = {
        {.SplinePoints = {{0, {0, 50, 0}, 29}, {1, {9, 50, 0}, 29}, {2, {18, 50, 0}, 29}}}};
    river->UpdateMesh(false);
    // The river is turned by 90 degrees, so its local bounds must be brought into the world before
    // their z can be compared.
    const Bounds bounds = river->CurrentMesh()->GetBounds().Transformed(river->GetTransform().LocalToWorld());
    EXPECT_NEAR(bounds.Max().z, 14, 0.01f);
    EXPECT_NEAR(bounds.Min().z, -34, 0.01f);
}

} // namespace
