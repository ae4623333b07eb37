/*
 * Checks the top-down depth camera that records how deep the bottom lies, by rendering boxes of
 * known height and comparing the stored values. The camera is made once in the fixture and passed
 * to each render together with a temporary target, which RenderDepth fills and the tests read or
 * save. Saving needs a rendered depth in that target.
 */
#include "base/io/File.h"
#include "base/json/Json.h"
#include "qor/water/Module.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Oc_WaterOrthoDepth.h"
#include "support/GraphicsTest.h"

using namespace Engine;
using namespace Ocq;

namespace {

struct OrthoDepthTest : Testing::GraphicsTest {
    OrthoDepthTest() {
        Ocq::RegisterModule();
        owner = SceneObject::Create("Shore");
        camera = Oc_WaterOrthoDepth::InitializeDepthCamera(
            Oc_WaterOrthoDepth::NearPlane, Oc_WaterOrthoDepth::FarPlane, owner->GetTransform());
    }

    Handle<SceneObject> owner;
    Handle<Camera> camera;
    TemporaryRenderTexture depth;
};

TEST_F(OrthoDepthTest, BoxesBelowGiveTheirDepthsAndTheWaterLayerIsLeftOut) {
    PlaceBox({0, -6, 0}, {400, 2, 400});  // Top at -5.
    PlaceBox({40, -2, -30}, {16, 2, 16}); // Top at -1.
    // Its top would be at 1, above the ground at -5, but layer 4 isn't rendered, so the ground has
    // to show through at (-10, 30).
    PlaceBox({-10, 0, 30}, {16, 2, 16})->Owner()->SetLayer(4);
    const Vec3 center(20, 1, -10);
    Oc_WaterOrthoDepth::RenderDepth(camera, depth, center, 200, 64);
    EXPECT_EQ(camera->orthographicSize, 100);
    EXPECT_FALSE(camera->IsEnabled());
    // Layer numbers wrap at 32: 36 acts like 4 and 35 like 3, while -1 acts like 31.
    for (auto [layer, isShown] : {std::pair{0, true}, {4, false}, {36, false}, {35, true}, {-1, true}})
        EXPECT_EQ(Oc_Extensions::IsLayerRendered(*camera, layer), isShown) << layer;
    EXPECT_FALSE(camera->target);

    const std::vector<Color> depths = depth.Get()->ReadPixels();
    const auto at = [&](float x, float z) {
        // For x = 40 this is 20 / 200 * 64 + 32 = 38.4, so column 38. The same sum with z gives
        // the row.
        const int column = static_cast<int>((x - center.x) / 200 * 64 + 32);
        const int row = static_cast<int>((z - center.z) / 200 * 64 + 32);
        return depths.at(row * 64 + column).r;
    };
    // Depth runs from 0 at the near plane, 2 m above the centre, to 1 at the far one, 100 m below it.
    const auto expected = [&](float top) { return (center.y + 2 - top) / 102; };
    // With the centre at height 1, a top at -5 gives 8 / 102 = 0.078 and one at -1 gives 4 / 102 =
    // 0.039.
    for (auto [x, z, top] :
         {std::tuple{40.0f, -30.0f, -1.0f}, {-10, 30, -5}, {100, 80, -5}, {-70, -100, -5}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << z);
        EXPECT_NEAR(at(x, z), expected(top), 1e-5f);
    }

    const Handle<RenderTarget> first = depth.Get();
    Oc_WaterOrthoDepth::RenderDepth(camera, depth, center, 100, 64);
    // The area changed but the size of 64 did not, so the target is used again.
    EXPECT_TRUE(depth.Get() == first);
    EXPECT_NEAR(depth.Get()->ReadPixels()[32 * 64 + 32].r, expected(-5), 1e-5f);
}

TEST_F(OrthoDepthTest, SavesItsPlacementAndRefusesToSaveNothing) {
    // Nothing has been rendered yet, so this logs the first error. The save after RenderDepth logs
    // none, and the one after Release logs the second.
    Oc_WaterOrthoDepth::SaveDepthTextureToFile(depth, m_Data / "Depth");
    Oc_WaterOrthoDepth::RenderDepth(camera, depth, {}, 10, 8);
    Oc_WaterOrthoDepth::SaveDepthTextureToFile(depth, m_Data / "Depth");
    depth.Release();
    Oc_WaterOrthoDepth::SaveDepthTextureToFile(depth, m_Data / "Depth");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Can't save ortho depth", "Can't save ortho depth"));

    auto params = std::make_shared<Oc_WaterOrthoDepth::OrthoDepthParams>();
    params->SetData(200, {1, 2, 3});
    // The path is given without an extension; ".txt" is added on saving.
    Oc_WaterOrthoDepth::SaveDepthDataToFile(params, m_Data / "Shore/Depth");
    const Base::Json stored = Base::Json::Parse(Base::ReadAllText(m_Data / "Shore/Depth.txt"));
    std::vector<std::pair<std::string, double>> fields;
    for (const auto& [key, value] : stored.AsObject())
        fields.emplace_back(key, value.AsDouble());
    EXPECT_THAT(fields,
                testing::ElementsAre(testing::Pair("OtrhograpicSize", 200), testing::Pair("PositionX", 1),
                                     testing::Pair("PositionY", 2), testing::Pair("PositionZ", 3)));
    EXPECT_TRUE(stored.At("OtrhograpicSize").GetData().index() == 2); // An integer.
}

} // namespace
