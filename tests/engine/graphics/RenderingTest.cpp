/*
 * Draws small scenes, full-screen passes, kernels and an overlay, then reads the pixels or bytes
 * back and compares them with values worked out by hand. Scene tests place objects and render
 * through a camera, while the others call the drawing interface directly. Most expected numbers
 * follow from the positions, sizes and clip planes set at the start of each test, so changing one
 * of those means working out the results again.
 */
#include "base/Error.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Overlay.h"
#include "support/GraphicsTest.h"

#include <cstring>

using namespace Engine;

namespace {

using RenderingTest = Testing::GraphicsTest;

TEST_F(RenderingTest, DrawsLitBoxesWithShadowsAndMakesNoObjectsInSteadyFrames) {
    Place<Camera>({0, 10, 0}, {90, 0, 0})->isOrthographic = true;
    // Light falls at 45 degrees towards +x. The boxes hang 3 above the floor, whose top is at y =
    // 0, so their shadows land 3 further along, around x = 3, clear of the boxes themselves.
    Place<Sun>({}, {45, 90, 0});
    PlaceBox({0, -0.5f, 0}, {20, 1, 20});
    PlaceBox({0, 3, 3}, Vec3(1), {1, 0, 0});
    PlaceBox({0, 3, -3}, Vec3(1), {1, 0, 0})->shadows = ShadowCasting::ShadowsOnly;

    const std::vector<Color> picture = DrawFrame();
    // Maps floor coordinates from -5 to 5 onto pixels, 6.4 to a unit: x = 0, z = 3 becomes column
    // 32, row 51.
    const auto at = [&](float x, float z) {
        return picture[int((z + 5) * 6.4f) * Side + int((x + 5) * 6.4f)];
    };
    EXPECT_GT(at(0, 3).r, at(0, 3).g + 0.5f);
    // The second box must not be seen itself, so the floor under it looks like open floor; the
    // loop below checks that it casts a shadow all the same.
    EXPECT_NEAR(at(0, -3).g, at(-3, 0).g, 0.02f);
    for (float z : {3, -3})
        EXPECT_LT(at(3, z).r, at(-3, z).r - 0.2f);

    // Read after the first frame, which may still create what it needs. The same scene drawn again
    // must create nothing.
    const std::int64_t made = Gpu::GetStatistics().objectsMade;
    DrawFrame();
    EXPECT_EQ(Gpu::GetStatistics().objectsMade, made);
}

TEST_F(RenderingTest, ADisabledCameraRendersDepthsOnDemand) {
    const auto camera = Place<Camera>({}, {90, 0, 0});
    camera->SetEnabled(false);
    camera->isOrthographic = true;
    // The camera looks down from y = 0 over a range of 100. The box's top is at y = -8, so its
    // depth is (8 + 2) / 100 = 0.1; the other pixel meets nothing and keeps the far value 1.
    camera->nearPlane = -2;
    camera->farPlane = 98;
    camera->target = Create<RenderTarget>(2, 1, TextureFormat::Depth32);
    PlaceBox({5, -9, 0}, Vec3(2));
    camera->Render();

    const std::vector<Color> depths = camera->target->ReadPixels();
    EXPECT_EQ(depths[0].r, 1);
    EXPECT_NEAR(depths[1].r, 0.1f, 1e-4f);
}

TEST_F(RenderingTest, ValuesAndKeywordsFallBackToGlobalsAndReachTwoTargets) {
    const auto material = Create<Material>(Create<Shader>(R"(
#pragma keywords NEGATE
#pragma default d 4
#pragma pass Fill
#include "FullScreen.glsl"
#ifdef FRAGMENT
uniform float a, b, c, d;
layout(location = 0) out vec4 first;
layout(location = 1) out vec4 second;
void main() {
    first = second = vec4(a, b, c, d);
#ifdef NEGATE
    second = -first;
#endif
}
#endif)"));
    // Each uniform shows one source: a is the material's 1 and not the global 9, b the global 2, c
    // is set nowhere and stays 0, and d takes the shader's default 4.
    material->SetFloat("a", 1);
    ShaderGlobals().SetFloat("a", 9);
    ShaderGlobals().SetFloat("b", 2);
    ShaderGlobals().SetKeyword("NEGATE", true);
    const DrawTargets targets{Create<RenderTarget>(1, 1, TextureFormat::Rgba16F),
                              Create<RenderTarget>(1, 1, TextureFormat::Rg16F)};
    const Draw::TargetScope scope(targets);
    Draw::FullScreen(*material, 0);
    EXPECT_EQ(targets.first->ReadPixels()[0], (Color{1, 2, 0, 4}));
    // This target has two channels, so the -4 written to alpha is lost, and the missing channels
    // read as 0 and 1.
    EXPECT_EQ(targets.second->ReadPixels()[0], (Color{-1, -2, 0, 1}));

    // Creating the faulty shader succeeds; the error appears at the first draw that needs it.
    material->SetShader(Create<Shader>("#pragma pass Broken\nnonsense"));
    EXPECT_THROW(Draw::FullScreen(*material, 0), Base::InvalidDataError);
}

TEST_F(RenderingTest, AReadBackHoldsTheContentOfItsMoment) {
    const auto shader = Create<ComputeShader>(R"(
#pragma kernel Fill FACTOR=3
layout(local_size_x = 1) in;
layout(std430, binding = 2) buffer Result { int number; };
uniform int value;
void main() { number = value * FACTOR; })");
    const auto buffer = Create<ComputeBuffer>(1, 4);
    shader->KernelValues(0).SetBuffer("Result", buffer);
    shader->Values().SetInt("value", 5);
    shader->Dispatch(0, {1, 1, 1});
    // Requested between the dispatches, so it must yield 5 * 3 = 15 and not the later 7 * 3 = 21,
    // even though the buffer is destroyed before the task is done.
    const Task<Base::Bytes> first = buffer->ReadBack();
    shader->Values().SetInt("value", 7);
    shader->Dispatch(0, {1, 1, 1});
    DestroyNow(buffer);
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(Await(first), (Base::Bytes{15, 0, 0, 0}));
}

TEST_F(RenderingTest, TheOverlayIsBlendedAndCutFromTheTopLeft) {
    FrameLoop::On(FramePhase::Gui).Add([] {
        const std::uint32_t color = ToOverlayColor({0, 1, 0, 0.5f});
        const OverlayVertex corners[] = {{{0, 0}, {}, color}, {{200, 0}, {}, color}, {{0, 200}, {}, color}};
        const std::uint16_t indices[] = {0, 1, 2};
        // The triangle reaches far past the clip rectangle, so exactly 8 x 4 = 32 pixels may turn
        // green.
        DrawOverlay({corners, indices, nullptr, Rect{0, 0, 8, 4}});
    });
    const std::vector<Color> picture = DrawFrame();
    // Rows are stored from the bottom up, so the last row's first pixel is the top left corner.
    EXPECT_NEAR(picture[(Side - 1) * Side].g, 0.5f, 0.01f);
    EXPECT_EQ(std::ranges::count_if(picture, [](Color pixel) { return pixel.g > 0; }), 32);
}

} // namespace
