/*
 * Checks how the water plays a baked wave sequence: twelve small textures are put into a package,
 * read back through the resource system and compared with what the water's material shows. The
 * test ships the files before Start, then switches the water from realtime to baked waves and
 * steps the engine by hand. It first follows how the number of loaded files grows step by step,
 * then how the shown frame follows the wave clock.
 */
#include "engine/graphics/GraphicsFiles.h"
#include "engine/graphics/Module.h"
#include "qor/resources/AssetManager.h"
#include "qor/resources/asset/ContentTest.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"

#include <fmt/format.h>

using namespace Engine;
using namespace Ocq;

namespace {

/// Baked waves shipped in the game's package and read through the resource system.
struct BakedWavesTest : Testing::ContentTest {
    static constexpr int Frames = 6;

    BakedWavesTest() {
        RegisterGraphicsModule();
        Ocq::RegisterModule();
        Application::Facts().screenWidth = Application::Facts().screenHeight = 32;
    }

    // The kind goes into both the folder and the file name: "Normal" and 3 give
    // "LOD1_Normal/LOD1_Normal_3.asset" at the end.
    static std::string FramePath(const char* kind, int frame) {
        return fmt::format("Assets/Q7/Res/WaterSystem/FFTTexture/LOD1_{0}/LOD1_{0}_{1}.asset", kind, frame);
    }

    // Counts both kinds together, so the ceiling is 2 * 6 = 12.
    static int LoadedFrames() {
        int loaded = 0;
        for (const char* kind : {"Displacement", "Normal"})
            for (int frame = 0; frame < Frames; ++frame)
                loaded += Qor::ResourceManagement::AssetManager::FindAsset(FramePath(kind, frame)) != nullptr;
        return loaded;
    }
};

TEST_F(BakedWavesTest, LoadTwoFramesOfASequenceInEachFrameAndPlayThemInTurn) {
    for (const char* kind : {"Displacement", "Normal"})
        for (int frame = 0; frame < Frames; ++frame) {
            const auto texture = Create<Texture>(2, 2, TextureFormat::Rgba16F);
            texture->SetPixels(std::vector(4, Color(static_cast<float>(frame), 0, 0, 1)));
            Ship(FramePath(kind, frame),
                 std::string(Base::AsText(EncodeTextureFile(*texture, TextureFormat::Rgba16F))), "waves.ab");
        }
    Start();

    SceneObject::Create("Camera")->AddComponent<Camera>();
    const auto water = SceneObject::Create("Sea")->AddComponent<WaterSystem>();
    water->isRealtime = false;
    water->isBakingFFT = true;
    water->WindSpeed = 2.5f;
    StepUntil([&] { return LoadedFrames() > 0; });
    // The count is checked before stepping, so 2 is what StepUntil stopped at. The last 12 checks
    // that a further step leaves the count alone.
    for (const int loaded : {2, 6, 10, 12, 12}) {
        EXPECT_EQ(LoadedFrames(), loaded);
        Step();
    }

    // The frame is worked out from the water's own clock, since the number of steps StepUntil took
    // is not fixed. A clock at 7 whole frames shows frame 7 % 6 = 1.
    for (int step = 0; step < 8; ++step) {
        // The wave clock counts steps in floats, and the frame is its whole part.
        const int frame = static_cast<int>(water->WaveTime() / (1 / water->FPS)) % Frames;
        SCOPED_TRACE(frame);
        EXPECT_EQ(water->WaterMaterial()->GetTexture("Oc_DispTex_LOD1"),
                  Qor::ResourceMgr::LoadTexture(FramePath("Displacement", frame)));
        EXPECT_EQ(water->WaterMaterial()->GetTexture("Oc_NormTex_LOD1"),
                  Qor::ResourceMgr::LoadTexture(FramePath("Normal", frame)));
        Step();
    }
}

} // namespace
