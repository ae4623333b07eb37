/*
 * Checks rigid bodies and colliders by comparing poses, velocities and ray distances with values
 * worked out by hand. The helpers place colliders and give them bodies, and Simulate runs frames
 * of 0.02 seconds, one fixed step each. The ray test takes no step at all, so colliders must
 * answer for their present transform.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Module.h"
#include "engine/physics/RigidBody.h"
#include "support/GraphicsTest.h"

using namespace Engine;

namespace {

constexpr float FixedStep = 0.02f;

struct PhysicsTest : Testing::GraphicsTest {
    PhysicsTest() { RegisterPhysicsModule(); }

    static void Simulate(int steps) { Step(steps, 0.02); }

    static Handle<RigidBody> PlaceCrate(Vec3 position) {
        return Place<BoxCollider>(position)->Owner()->AddComponent<RigidBody>();
    }

    static Handle<MeshCollider> PlaceMesh(Vec3 position, Vec3 scale) {
        const auto collider = Place<MeshCollider>(position);
        collider->SetMesh(Create<Mesh>(MeshData::Cube()));
        collider->GetTransform().SetLocalScale(scale);
        return collider;
    }
};

TEST_F(PhysicsTest, HeavyDragGivesTheTerminalVelocityAndBadNumbersAreIgnored) {
    const auto body = Place<RigidBody>();
    body->drag = 200;
    // A NaN that got into the velocity would stay there. The check of x at the end would catch it,
    // since NaN equals nothing.
    body->Push({NAN, 0, 0});
    Simulate(1);
    // Drag divides by 1 + 200 * 0.02 = 5, where a factor of 1 - 4 would flip the velocity.
    // Repeating v = (v - 0.1962) / 5 settles at -0.04905, which is -9.81 / 200.
    EXPECT_NEAR(body->velocity.y, -9.81f * FixedStep / 5, 1e-6f);
    EXPECT_NEAR(body->GetTransform().Position().y, body->velocity.y * FixedStep, 1e-6f);
    Simulate(20);
    EXPECT_NEAR(body->velocity.y, -9.81f / 200, 1e-6f);
    EXPECT_EQ(body->GetTransform().Position().x, 0);
}

TEST_F(PhysicsTest, APushOffCentreTurnsTheBodyAboutItsCentreOfMassOnFreeAxesOnly) {
    const auto body = PlaceCrate({});
    body->hasGravity = false;
    body->angularDrag = 0;
    body->mass = 2;
    body->centerOfMass = {0, -1, 0};
    body->frozenPosition = {.x = true, .z = true};
    body->frozenRotation = {.x = true};
    body->PushAt({70, 0, 70}, {});
    Simulate(10);
    // The push acts one unit above the centre of mass for one step, so its angular impulse about z
    // is -70 * 0.02 = -1.4. A unit cube of mass 2 has inertia 2 / 6 plus 2 * 1 for the shifted
    // centre, which gives -0.6. The torque about x is frozen out.
    const float spin = -70 * FixedStep / (2 * (1.0f / 6 + 1));
    EXPECT_LT(glm::distance(body->angularVelocity, {0, 0, spin}), 1e-4f);
    EXPECT_LT(glm::distance(body->WorldCenterOfMass(), {0, -1, 0}), 1e-4f);
    EXPECT_NEAR(body->GetTransform().Position().x, std::sin(-spin * 10 * FixedStep), 1e-3f);
    EXPECT_NEAR(body->VelocityAt({}).x, -spin, 1e-3f);
}

TEST_F(PhysicsTest, BodiesRestOnSceneryAndEachOtherUntilItGoes) {
    const auto floor = PlaceMesh({0, -0.5f, 0}, {20, 1, 20});
    const auto lower = PlaceMesh({0, 1, 0}, {3, 1, 3})->Owner()->AddComponent<RigidBody>();
    const auto upper = Place<RigidBody>({0, 4, 0});
    Place<BoxCollider>({0, 3, 0})->Owner()->SetParent(upper->Owner());
    // The box hangs one unit below its body: it rests at 1.5 on top of lower, and the body at 2.5.
    Simulate(150);
    EXPECT_NEAR(lower->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(upper->GetTransform().Position().y, 2.5f, 0.05f);

    DestroyNow(lower->Owner());
    Simulate(150);
    EXPECT_NEAR(upper->GetTransform().Position().y, 1.5f, 0.05f);
    floor->SetEnabled(false);
    Simulate(50);
    EXPECT_LT(upper->GetTransform().Position().y, -3);
}

TEST_F(PhysicsTest, RaysMeetCollidersWhereTheyAreNow) {
    // The turn lays local z, which spans -1 to 3, along x, so the box covers x from 4 to 8.
    const auto box = Place<BoxCollider>({5, 0, 0}, {0, 90, 0});
    box->SetSize({1, 1, 4});
    box->SetCenter({0, 0, 1});
    const auto mesh = PlaceMesh({20, 0, 0}, Vec3(2));
    const Ray ray{{}, Axis::Right};
    EXPECT_NEAR(box->CastRay(ray, INFINITY).value(), 4, 0.01f);
    EXPECT_FALSE(box->CastRay(ray, 3.9f));
    EXPECT_FALSE(box->CastRay({{0, 0.6f, 0}, Axis::Right}, 100));
    EXPECT_NEAR(mesh->CastRay(ray, 100).value(), 19, 1e-3f);
    mesh->GetTransform().SetLocalScale(Vec3(4));
    EXPECT_NEAR(mesh->CastRay(ray, 100).value(), 18, 1e-3f);

    const Ray fromInside{{20, 0, 0}, Axis::Up};
    EXPECT_TRUE(mesh->CastRay(fromInside, 100));
    mesh->isConvex = true;
    EXPECT_FALSE(mesh->CastRay(fromInside, 100));

    // This collider has no mesh, so the ray passes it and still finds two.
    Place<MeshCollider>({1, 0, 0});
    EXPECT_EQ(Collider::CastRayAtAll(ray, 100).size(), 2u);
    box->SetEnabled(false);
    EXPECT_THAT(Collider::CastRayAtAll(ray, 100),
                testing::ElementsAre(testing::Field(&RayHit::collider, mesh)));
}

} // namespace
