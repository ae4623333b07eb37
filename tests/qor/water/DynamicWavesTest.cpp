/*
 * Runs the ripple simulation on the GPU, reads its targets back and compares them with a CPU
 * version of the same step, or with the frame drawn from them. Interactors measure their movement
 * when the scene steps; a render then draws their contacts into rt1 and computes the new heights
 * into rt2 from the two heights before. Step and Render are separate on purpose: one updates the
 * interactors, the other advances the waves. The simulated square follows the camera, so heights
 * are turned back into world positions before they are compared with a place.
 */
#include "base/Error.h"
#include "engine/graphics/Draw.h"
#include "qor/water/Module.h"
#include "qor/water/Oc_WaterDynamicScripts.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/dynamic/Oc_DynamicWaves.h"
#include "qor/water/dynamic/Oc_InteractWithWater.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_ShaderConstants.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

using namespace Engine;
using namespace Ocq;

namespace {

using Ocq_ShaderConstants::DynamicWaves;

/// One channel of a square target, read back; sampled like the shader samples it.
struct Field {
    // The target has to be square, since its width alone sets the side; texels are kept row by
    // row.
    explicit Field(const Handle<RenderTarget>& target, int channel = 0) : side(target->Width()) {
        for (const Color& texel : target->ReadPixels())
            values.push_back(texel.ToVector()[channel]);
    }
    Field(int side, float value) : side(side), values(static_cast<std::size_t>(side * side), value) {}

    // Unchecked: x and y must lie in 0 to side - 1. Sample clamps before it calls this.
    float& At(int x, int y) { return values[static_cast<std::size_t>(y * side + x)]; }
    float At(int x, int y) const { return values[static_cast<std::size_t>(y * side + x)]; }

    /// Bilinear, clamped to the edge, and calm outside the square.
    float Sample(Vec2 uv) const {
        if (uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1)
            return 0;
        // Texel centres lie at (i + 0.5) / side, so half a texel is taken off: with a side of 128,
        // uv 0.5 / 128 gives point 0 and returns texel 0 unblended.
        const Vec2 point = uv * static_cast<float>(side) - 0.5f;
        const Vec2 low = glm::floor(point), t = point - low;
        const auto at = [&](int dx, int dy) {
            // At uv 0 the point is -0.5 and the lower texel -1; clamping makes that texel 0, so
            // the border repeats its own value.
            return At(std::clamp(static_cast<int>(low.x) + dx, 0, side - 1),
                      std::clamp(static_cast<int>(low.y) + dy, 0, side - 1));
        };
        return glm::mix(glm::mix(at(0, 0), at(1, 0), t.x), glm::mix(at(0, 1), at(1, 1), t.x), t.y);
    }

    /// The centre of the weights `value²`, and their spread along x and along y.
    std::array<float, 4> Moments() const {
        double sum = 0, x = 0, y = 0, xx = 0, yy = 0;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                // Squared, so that crests and troughs add up instead of cancelling out. A field of
                // zeros has no weight and would yield NaN, so callers need at least one texel that
                // isn't 0.
                const double w = static_cast<double>(At(i, j)) * At(i, j);
                sum += w, x += w * i, y += w * j, xx += w * i * i, yy += w * j * j;
            }
        // The centre must be finished before the next line, which subtracts its square to get the
        // variances, in texels squared.
        x /= sum, y /= sum;
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(xx / sum - x * x),
                static_cast<float>(yy / sum - y * y)};
    }

    int side;
    std::vector<float> values;
};

/// What the step pass does, on the CPU.
Field CpuStep(const Field& previous, const Field& older, const Field& pushes, Vec2 offset, Vec2 lastOffset,
              float speed) {
    Field next(previous.side, 0);
    const float texel = 1.0f / static_cast<float>(previous.side);
    for (int j = 0; j < next.side; ++j)
        for (int i = 0; i < next.side; ++i) {
            // The square may have moved since the last step, so the same place on the water sits
            // at a shifted uv in the previous heights. The older heights are read from `uv`, not
            // from `here`, so lastOffset must lead to them directly from the new square.
            const Vec2 uv = (Vec2(i, j) + 0.5f) * texel, here = uv + offset;
            const float h = previous.Sample(here);
            const float sides =
                previous.Sample(here + Vec2(texel, 0)) + previous.Sample(here - Vec2(texel, 0)) +
                previous.Sample(here + Vec2(0, texel)) + previous.Sample(here - Vec2(0, texel));
            // A discrete wave equation: the surface carries on as it moved, is pulled towards its
            // four neighbours and loses 1.5 percent per step. Level water that rests at 1 has no
            // pull and goes to 0.985.
            float value = (2 * h - older.Sample(uv + lastOffset) + speed * (sides - 4 * h)) * 0.985f;
            // Taken off after the damping, so a contact sinks the water by its full strength.
            value -= pushes.At(i, j);
            // Distance in texels from the texel's centre to the nearest border. The outermost
            // texel keeps 0.5 / 16 of its height and the seventeenth the whole, so ripples fade
            // out instead of bouncing off the border.
            const float edge = std::min({i + 0.5f, j + 0.5f, next.side - i - 0.5f, next.side - j - 0.5f});
            next.At(i, j) = value * Clamp01(edge / 16);
        }
    return next;
}

struct DynamicWavesTest : Testing::GraphicsTest {
    // 8 m at 16 texels per metre make a square of 128 texels.
    static constexpr int Area = 8;
    static constexpr int PixelsPerMeter = 16;
    // A two-dimensional scheme like the one in CpuStep grows without bound above 0.5, so this has
    // to stay below.
    static constexpr float Speed = 0.4f;

    DynamicWavesTest() {
        Ocq::RegisterModule();
        camera = Place<Camera>({0, 6, 0}, {90, 0, 0});
        water = Place<WaterSystem>();
        ripples = water->Owner()->AddComponent<Oc_DynamicWaves>();
        ripples->WaterInstance = water;
    }

    /// One that has moved 0.3 m in the last frame, touching the water at `place`.
    Handle<Oc_InteractWithWater> Swimmer(Vec3 place, float size) {
        // The first step notes the starting position and the second sees the move. A further step
        // without movement brings the force back to 0, so render before stepping again.
        const auto swimmer = Place<Oc_InteractWithWater>(place - Vec3(0.3f, 0, 0));
        swimmer->Size = size;
        Step();
        swimmer->GetTransform().SetPosition(place);
        Step();
        return swimmer;
    }

    void Render(float rain = 0) { ripples->RenderWaves(camera, 60, Area, PixelsPerMeter, Speed, rain); }

    // The shift lies in x and z of the vector. It belongs to the latest render, so read it after
    // Render and before the next one.
    Vec2 Offset(PropertyId id) const {
        const Vec4 offset = ripples->DynamicWavesMaterial()->GetVector(id);
        return {offset.x, offset.z};
    }

    /// Of a texel of the heights written last.
    Vec3 WorldOf(Vec2 texel) const {
        // InteractPos is the middle of the square: with a side of 128, texel 63.5 gives uv 0.5 and
        // no shift.
        const Vec2 uv = (texel + 0.5f) / static_cast<float>(ripples->TextureSize());
        return ripples->InteractPos + Vec3(uv.x - 0.5f, 0, uv.y - 0.5f) * static_cast<float>(Area);
    }

    Handle<Camera> camera;
    Handle<WaterSystem> water;
    Handle<Oc_DynamicWaves> ripples;
};

TEST_F(DynamicWavesTest, InteractorsPushByHowFarTheyMovedAndTouchByHowDeepTheyAre) {
    struct Case {
        float size, depth, force, contact;
    };
    // A larger interactor pushes less for the same 0.3 m: fully at a size of 0.15, by 0.85 of it
    // at 2 and by a quarter at 10. The contact is the size less twice the depth, down to 0: 2 - 2
    // * 0.5 = 1, and at a depth of 1.5 nothing is left.
    for (const auto [size, depth, force, contact] : {Case{0.15f, 0, 0.3f, 0.15f},
                                                     {10, 0, 0.075f, 10},
                                                     {2, 0.5f, 0.3f * (1 - 0.75f * 0.2f), 1},
                                                     {2, 1.5f, 0.3f * (1 - 0.75f * 0.2f), 0},
                                                     {0, 0, 0.3f, 0}}) {
        SCOPED_TRACE(size);
        const auto swimmer = Swimmer({0, -depth, 0}, size);
        EXPECT_NEAR(swimmer->GetForce(0), force, 1e-5f);
        EXPECT_NEAR(swimmer->GetIntersectionSize(), contact, 1e-5f);
        Step();
        // Standing still gives no force of its own; Pressure then adds one, with its sign turned,
        // without any movement.
        EXPECT_NEAR(swimmer->GetForce(0), 0, 1e-6f);
        swimmer->Pressure = 0.1f;
        Step();
        EXPECT_NEAR(swimmer->GetForce(0), -0.1f, 1e-6f);
        Destroy(swimmer->Owner());
        Step();
    }
}

TEST_F(DynamicWavesTest, TheRegistryFindsTheEnabledInteractorsNearAnArea) {
    std::vector<Handle<Oc_InteractWithWater>> swimmers;
    // One lies far away, and the one at -9 is disabled, which takes it off the list of scripts
    // altogether.
    for (const float x : {0.0f, 30.0f, 5.0f, -9.0f})
        swimmers.push_back(Place<Oc_InteractWithWater>({x, 0, 0}));
    swimmers[3]->SetEnabled(false);
    EXPECT_EQ(Oc_WaterDynamicScripts::interactScripts().size(), 3u);

    int count = -1;
    const auto& near = Oc_WaterDynamicScripts::GetInteractScriptsInArea({1, 0, 0}, 10, count);
    // Stops the test here on a mismatch, because the entries are read next. The list is longer
    // than the number of hits, and its first `count` entries are the result.
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(near[0] == swimmers[0] && near[1] == swimmers[2]);
    EXPECT_EQ(near.size(), 4u); // Grown by half, from the two it had, once three were listed.

    Oc_WaterDynamicScripts::GetInteractScriptsInArea({30, 0, 0}, 1, count);
    EXPECT_EQ(count, 1);
    Destroy(swimmers[1]->Owner());
    Step();
    Oc_WaterDynamicScripts::GetInteractScriptsInArea({30, 0, 0}, 1, count);
    EXPECT_EQ(count, 0);
}

TEST_F(DynamicWavesTest, OneContactMakesARoundRippleThatMatchesACpuStep) {
    // Makes InteractPos valid before a place is derived from it. There is no contact yet, so the
    // water is still calm, as the zero fields below assume.
    Render();
    const Vec3 place = ripples->InteractPos + Vec3(0.3f, 0, -0.2f);
    const auto swimmer = Swimmer(place, 0.5f);
    const int side = Area * PixelsPerMeter;
    Field older(side, 0), previous(side, 0);
    float firstSpread = 0;
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        // The push belongs to step 0 alone; from here on the ripple runs freely.
        if (step == 1)
            swimmer->SetEnabled(false);
        const std::int64_t draws = Gpu::GetStatistics().draws;
        Render();
        EXPECT_EQ(Gpu::GetStatistics().draws - draws, 2); // All contacts, then the step.

        const Field pushes(ripples->rt1);
        if (step == 0) {
            const auto [x, y, xx, yy] = pushes.Moments();
            // The push must be centred on the swimmer to within half a texel, and the next check
            // wants it equally wide along both axes.
            EXPECT_NEAR(glm::distance(WorldOf({x, y}), place), 0, 0.5f / PixelsPerMeter);
            EXPECT_NEAR(xx / yy, 1, 0.05f);
            firstSpread = xx;
        }
        Field expected = CpuStep(previous, older, pushes, Offset(DynamicWaves().Oc_AreaOffset),
                                 Offset(DynamicWaves().Oc_LastAreaOffset), Speed);
        const Field heights(ripples->rt2);
        float largest = 0, error = 0;
        for (std::size_t i = 0; i < heights.values.size(); ++i) {
            largest = std::max(largest, std::abs(expected.values[i]));
            error = std::max(error, std::abs(heights.values[i] - expected.values[i]));
        }
        // Keeps the relative comparison meaningful: with almost no ripple, the error limit would
        // say little.
        EXPECT_GT(largest, 0.01f);
        EXPECT_LT(error, largest * 0.02f);
        // The GPU's own heights, not the expected ones, feed the next comparison. Each step is
        // thus judged by itself, and small differences do not pile up over the twelve.
        older = std::move(previous);
        previous = heights;
    }
    // Compares the variance of the heights with that of the first push, so a ripple that stayed in
    // place would fail.
    EXPECT_GT(previous.Moments()[2], 2 * firstSpread);
}

TEST_F(DynamicWavesTest, RipplesMoveTheSurfaceWhereTheyAreAndNowhereElse) {
    constexpr int Width = 160, Height = 120, Density = 32;
    constexpr float Size = 0.6f;
    Application::Facts().screenWidth = Width;
    Application::Facts().screenHeight = Height;
    // Calm water, seen along its surface from just above it: what shows above the eye's level is lifted.
    water->WaterMeshType = WaterSystem::WaterMeshTypeEnum::FiniteBox;
    water->FiniteMeshQuality = WaterSystem::WaterFiniteMeshQualityEnum::_100k;
    water->MeshSize = {12, 2, 12};
    camera->GetTransform().SetPosition({0, 0.06f, 0});
    camera->GetTransform().SetEulerAngles({0, 15, 0});
    camera->fieldOfView = 20;
    // At 32 texels per metre, twice the fixture's density, the square is 256 texels wide.
    const auto render = [&] { ripples->RenderWaves(camera, 60, Area, Density, Speed, 0); };
    Step();
    render();
    // Its bearing is atan(2.5 / 5), about 26.6 degrees, which is 11.6 to the right of a camera
    // turned by 15.
    const Vec3 place(2.5f, 0, 5); // Right of the view's middle, so that the columns on its left never see it.
    const auto swimmer = Swimmer(place, Size);

    struct Changes {
        int raised = 0, below = 0, aside = 0, columnsAside = 0;
    };
    // Runs on over both calls, because the ripple's reach depends on its whole age.
    int steps = 0;
    // Against the same ripple, shaded by its slopes as before, with its heights taken away.
    const auto stepAndCompare = [&](int count, const std::string& name) {
        for (int step = 0; step < count; ++step, ++steps) {
            render();
            // After the first render, so that the water is pushed once. In later rounds this
            // changes nothing.
            swimmer->SetEnabled(false);
        }
        const std::vector<Color> moved = DrawFrame();
        // Only the heights are taken away; the normals stay bound, so shading alone cannot make
        // the two frames differ. The next render binds heights again, which is why the moved frame
        // is drawn first.
        ShaderGlobals().SetTexture(DynamicWaves().Oc_DynamicWaves, nullptr);
        const std::vector<Color> flat = DrawFrame();
        Testing::KeepPicture(moved, Width, Height, name);
        Testing::KeepPicture(flat, Width, Height, name + "-flat");

        // A step carries a height at most one texel on; the margin is for sampling and for the mesh's cells.
        const float reach = Size / 2 + static_cast<float>(steps + 3) / Density + 0.1f;
        // The reach above is 0.3 + 11 / 32 + 0.1, or 0.74 m, after 8 steps, and 1.24 m after 24.
        Changes changes;
        for (int x = 0; x < Width; ++x) {
            const Ray ray = camera->ViewportRay({(x + 0.5f) / Width, 0.5f});
            const Vec2 along = glm::normalize(Vec2(ray.direction.x, ray.direction.z));
            const Vec2 toRipple = Vec2(place.x, place.z) - Vec2(ray.origin.x, ray.origin.z);
            // The cross product with a unit vector is the distance from the ripple's centre to the
            // upright plane through this column. Beyond the reach, the column must not change.
            const bool isAside = std::abs(along.x * toRipple.y - along.y * toRipple.x) > reach;
            changes.columnsAside += isAside;
            for (int y = 0; y < Height; ++y) {
                const std::size_t i = static_cast<std::size_t>(y * Width + x);
                // Rows count from the bottom, so y above the middle means above the eye's level.
                // The threshold on the colour difference leaves out tiny changes.
                if (glm::length(moved[i].ToVector() - flat[i].ToVector()) > 0.02f)
                    ++(isAside ? changes.aside : y > Height / 2 ? changes.raised : changes.below);
            }
        }
        return changes;
    };

    // First the push sinks the water, and nothing rises.
    const Changes sunk = stepAndCompare(8, "ripple-sunk");
    EXPECT_GT(sunk.below, 10);
    EXPECT_EQ(sunk.raised, 0);
    EXPECT_EQ(sunk.aside, 0);
    // Without enough columns aside, finding no change in them would prove nothing. The later limit
    // is lower, as the ripple has spread by then.
    EXPECT_GT(sunk.columnsAside, Width / 2);
    // Then it springs back and rises above the level it had.
    const Changes risen = stepAndCompare(16, "ripple-risen");
    EXPECT_GT(risen.raised, 100);
    EXPECT_EQ(risen.aside, 0);
    EXPECT_GT(risen.columnsAside, Width / 3);
}

TEST_F(DynamicWavesTest, TheRippleStaysPutAsTheCameraMoves) {
    Render();
    const Vec3 place = ripples->InteractPos;
    const auto swimmer = Swimmer(place, 0.5f);
    Render();
    swimmer->SetEnabled(false);
    for (int step = 0; step < 10; ++step) {
        // Ten moves add up to 0.7 m and 0.5 m, about 0.86 m. In texels a move is 1.12 by 0.8, so
        // the shift between steps is not a whole number of texels as far as the camera goes.
        camera->GetTransform().SetPosition(camera->GetTransform().Position() + Vec3(0.07f, 0, -0.05f));
        Render();
    }
    // Confirms that the square really followed the camera; otherwise the ripple would stay put
    // anyway.
    EXPECT_GT(glm::distance(ripples->InteractPos, place), 0.6f);
    const auto [x, y, xx, yy] = Field(ripples->rt2).Moments();
    EXPECT_NEAR(glm::distance(WorldOf({x, y}), place), 0, 1.0f / PixelsPerMeter);
}

TEST_F(DynamicWavesTest, TheSquareLiesAheadOfTheCameraAtTheWatersHeight) {
    water->GetTransform().SetPosition({0, -2, 0});
    for (const auto& [yaw, ahead] : {std::pair{90.0f, Vec3(1, 0, 0)}, {180.0f, Vec3(0, 0, -1)}}) {
        camera->GetTransform().SetEulerAngles({15, yaw, 0});
        // For the area of 8 m the centre lies 0.5 * 0.707 * 8, about 2.83 m, ahead, at the water's
        // height and not the camera's.
        const Vec3 centre = Oc_Extensions::GetRelativeToCameraAreaPos(*camera, Area, -2);
        EXPECT_NEAR(centre.y, -2, 1e-6f);
        // The bottom of the view looks 15 + 30 degrees down, so it reaches forward by cos 45 of its length.
        EXPECT_NEAR(glm::dot(centre - camera->GetTransform().Position(), ahead),
                    0.5f * std::sqrt(0.5f) * Area, 1e-4f)
            << yaw;
        Render();
        // The square need not sit exactly on the computed centre; about 0.06 m of difference is
        // allowed.
        EXPECT_LT(glm::distance(ripples->InteractPos, centre), 5.0f / (Area * PixelsPerMeter) * 1.5f);
    }
}

TEST_F(DynamicWavesTest, RainDotsTheWaterOnlyUnderItsKeyword) {
    const auto wetTexels = [&](float rain) {
        Render(rain);
        const Field heights(ripples->rt2);
        return std::ranges::count_if(heights.values, [](float h) { return h != 0; });
    };
    // The dry cases must come first, since ripples left by rain would still be in the buffers. A
    // rain of 0.001 is treated as none.
    for (const float dry : {0.0f, 0.001f}) {
        EXPECT_EQ(wetTexels(dry), 0);
        EXPECT_FALSE(ripples->DynamicWavesMaterial()->HasKeyword(Oc_DynamicWaves::RainKeyword));
    }
    EXPECT_GT(wetTexels(1), 0);
    const Handle<Material>& material = ripples->DynamicWavesMaterial();
    EXPECT_TRUE(material->HasKeyword(Oc_DynamicWaves::RainKeyword));
    EXPECT_NEAR(material->GetFloat("Oc_DynamicWavesRainThreshold"), 0.9992f, 1e-6f);
    EXPECT_NEAR(material->GetFloat("Oc_DynamicWavesRainStrength"), 0.25f, 1e-6f);
}

TEST_F(DynamicWavesTest, SizesItsBuffersAndDrawListAndWritesThemInTurn) {
    // Three buffers take turns, starting with the third and wrapping round; rt2 refers to the one
    // written last.
    for (const int written : {2, 0, 1, 2}) {
        Render();
        EXPECT_TRUE(ripples->rt2 == ripples->wavesData()[written]->DataRT.Get()) << written;
    }
    // The side is the area times the density, limited to 2048: 40 * 64 would be 2560, while 20 *
    // 32 = 640 fits.
    for (const auto [area, density, side] : {std::tuple{40, 64, 2048}, {20, 32, 640}}) {
        ripples->RenderWaves(camera, 60, area, density, Speed, 0);
        EXPECT_EQ(ripples->rt2->Width(), side);
        EXPECT_EQ(ripples->rt1->Height(), side);
    }
    EXPECT_THROW(ripples->RenderWaves(camera, 60, 0, 32, Speed, 0), Base::ArgumentError);

    for (int i = 0; i < 3; ++i)
        ripples->AddPositionToDrawArray({}, {}, 1, 1, Area);
    EXPECT_EQ(ripples->DrawCapacity(), 3u);
    Render();
    // Three vertices for each of the three contacts added by hand, there being no interactors in
    // the scene.
    EXPECT_EQ(ripples->GridVBO->Data().positions.size(), 9u);
}

TEST_F(DynamicWavesTest, ReleasingFreesAllItMadeAndTheNextStepStartsFromCalmWater) {
    const int side = Area * PixelsPerMeter;
    Swimmer({}, 0); // Pushes, but touches nothing.
    std::vector<std::int64_t> alive;
    for (int round = 0; round < 3; ++round) {
        // Someone else's heights, left in the pool.
        const auto dirty = RenderTargetPool::Take({.width = side,
                                                   .height = side,
                                                   .format = TextureFormat::R32F,
                                                   .makesMipmaps = false,
                                                   .allowsRandomWrite = true});
        {
            // The inner block ends the scope before the target goes back to the pool, so it is no
            // longer bound when somebody else takes it.
            const Draw::TargetScope scope({dirty});
            Draw::Clear(Colors::White);
        }
        RenderTargetPool::Return(dirty);

        Render();
        const Field heights(ripples->rt2);
        // The white target from the pool has the size and format of a wave buffer. If one were
        // reused without being cleared, its values would show up here as heights.
        EXPECT_EQ(std::ranges::count(heights.values, 0.0f), side * side);
        EXPECT_TRUE(ShaderGlobals().GetTexture(DynamicWaves().Oc_DynamicWavesNormal));
        ripples->SetEnabled(false);
        EXPECT_FALSE(ripples->rt1 || ripples->rt2 || ripples->GridVBO || ripples->DynamicWavesMaterial());
        // The shared shader values must be reset as well, or the water would go on reading a
        // texture that has been released.
        EXPECT_FALSE(ShaderGlobals().GetTexture(DynamicWaves().Oc_DynamicWavesNormal));
        EXPECT_EQ(ShaderGlobals().GetFloat(DynamicWaves().Oc_DynamicWavesAreaSize), 0);
        // Lets a frame pass before the living objects are counted.
        Step();
        alive.push_back(Gpu::GetStatistics().objectsAlive);
        ripples->SetEnabled(true);
    }
    // Compares the last two rounds and leaves out the first, so that objects made once and kept do
    // not count as a leak.
    EXPECT_LE(alive[2], alive[1]);
}

} // namespace
