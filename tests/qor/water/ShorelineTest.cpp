/*
 * Tests a shore's breaking waves from their stored list through the bake to the drawn frame. The
 * fixture writes the shared textures and places a camera, a water and a shore; a test then writes
 * a wave list under a guid and asks the shore to bake it, to render its foam, or to save and clear
 * it. Steps move the clock between calls, because loading is asynchronous and foam levels are
 * chosen on a timer. Results are read from pixels, files, scene objects, reported errors and GPU
 * object counts. The wave list has to be on disk before a bake or a render asks for it.
 */
#include "bake/ShoreTextures.h"
#include "base/Error.h"
#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/graphics/Lighting.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/shoreline/Oc_ShorelineWaves.h"
#include "qor/water/support/Ocq_ShaderConstants.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

#include <filesystem>

using namespace Engine;
using namespace Ocq;

namespace {

using Status = Oc_ShorelineWaves::Status;

// Member initialisers run before the constructor's body, so `root` is ready when the shared
// textures are written there. `water` has to be set before `MakeShore`, which hands it to the new
// shore.
struct ShorelineTest : Testing::GraphicsTest {
    ShorelineTest() {
        Ocq::RegisterModule();
        Sample::ShoreTextures::Write(root);
        camera = Place<Camera>({0, 40, -60}, {35, 0, 0});
        water = Place<WaterSystem>();
        water->FFT_SimulationSize = FFT_GPU::SizeSetting::Size_32;
        water->isBakingFFT = true;
        shore = MakeShore();
    }

    // The default height of 2 shows up in expected values, such as the foam's y and the baked
    // depth. Tests that bake files or draw a picture pass 0 instead.
    Handle<Oc_ShorelineWaves> MakeShore(float height = 2) const {
        const Handle<Oc_ShorelineWaves> made = Place<Oc_ShorelineWaves>({0, height, 0});
        made->WaterInstance = water;
        return made;
    }

    // Wraps a bare JSON array in the object that the shore reads. The path lies in the same tree
    // as `root`, so `Folder(guid)` names the folder written here.
    void WriteWaves(std::string_view guid, std::string_view waves) const {
        m_Package.Write("streaming-assets/WaterSystemData/ShorelineMaps/" + std::string(guid) +
                            "/Oc_ShorelineWavesData.txt",
                        R"({"ShorelineWaves": )" + std::string(waves) + "}");
    }

    // An empty guid leaves a trailing slash, so `Folder("") + "name"` is a file beside the guid
    // folders, while `Folder("a")` needs a slash of its own before the file name.
    std::string Folder(std::string_view guid) const { return root + "/ShorelineMaps/" + std::string(guid); }

    /// Bakes the maps of a water's waves as its editing tool does, and keeps them in its files.
    void BakeFiles(std::string_view guid, int areaSize) const {
        // A separate shore does the baking, which leaves the fixture's own one without waves or
        // targets. The wave list of `guid` must have been written before.
        const Handle<Oc_ShorelineWaves> baker = MakeShore(0);
        Await(baker->BakeWavesToTexture(areaSize, {}, 1, {}, std::string(guid)));
        const auto save = [&](const TemporaryRenderTexture& target, std::string_view name,
                              TextureFormat format) {
            Sample::ShoreTextures::Save(*target.Get(), Folder(guid) + "/" + std::string(name), format);
        };
        save(baker->WaveRT1, "Oc_Shoreline1_UV_Angle_Alpha", TextureFormat::Rgba16F);
        save(baker->WaveRT2, "Oc_Shoreline2_UV_Angle_Alpha", TextureFormat::Rgba16F);
        save(baker->DataRT1, "Oc_BakedWaves1_TimeOffset_Scale", TextureFormat::Rg16F);
        save(baker->DataRT2, "Oc_BakedWaves2_TimeOffset_Scale", TextureFormat::Rg16F);
        save(baker->DepthRT, "Oc_Shoreline_Depth", TextureFormat::R32F);
        // The record holds just the size of the area; its other fields are left out of the file.
        m_Package.Write("streaming-assets/WaterSystemData/ShorelineMaps/" + std::string(guid) +
                            "/Oc_Shoreline_DepthData.txt",
                        R"({"OtrhograpicSize": )" + std::to_string(areaSize) + "}");
        DestroyNow(baker->Owner());
    }

    /// A texel of a baked map, in world metres over an area of 64 m around the origin.
    static Color At(const std::vector<Color>& map, float x, float z) {
        // Two texels cover a metre and rows grow with z. For x = 10.25 and z = -5.75 the column is
        // int(84.5) = 84 and the row int(52.5) = 52, so the index is 52 * 128 + 84 = 6740. Keep x
        // from -32 to just under 32: a column of 128 would silently read the next row.
        return map.at(static_cast<int>((z + 32) * 2) * 128 + static_cast<int>((x + 32) * 2));
    }

    const std::string root = m_Package / "streaming-assets/WaterSystemData";
    Handle<Camera> camera;
    Handle<WaterSystem> water;
    Handle<Oc_ShorelineWaves> shore;
};

// Each wave brings its own edge case: wave 0 a position that is no whole number of texels, wave 1
// a quarter turn and a reduced height, wave 2 a negative angle and no height. Fields left out take
// their defaults. IDs 0 and 2 go to the first pair of maps, ID 1 to the second.
constexpr std::string_view ThreeWaves = R"([
    {"ID": 0, "PositionX": 10.25, "PositionZ": -6, "ScaleX": 4, "ScaleZ": 6, "TimeOffset": 0.25},
    {"ID": 1, "PositionX": -12, "PositionZ": 8, "EulerRotation": 90, "ScaleX": 6, "ScaleY": 2.25, "ScaleZ": 4},
    {"ID": 2, "PositionX": 0, "PositionZ": 12, "EulerRotation": -30, "ScaleY": 0}])";

TEST_F(ShorelineTest, BakesEachWaveAtItsSnappedPlaceIntoTheMapsOfItsParity) {
    WriteWaves("a", ThreeWaves);
    // The box is 2 m high around y = -4, so its top, the sea bed here, lies at y = -3.
    PlaceBox({0, -4, 0}, {100, 2, 100});
    // A factor of 1 gives two texels a metre, thus 128 for 64 m. The position {1, 2, 3} has three
    // different parts so that a mixed-up axis would show.
    Await(shore->BakeWavesToTexture(64, {}, 1, {1, 2, 3}, "a"));
    ASSERT_EQ(shore->WaveRT1.Get()->Width(), 128);
    const std::vector<Color> waves1 = shore->WaveRT1.Get()->ReadPixels();
    const std::vector<Color> waves2 = shore->WaveRT2.Get()->ReadPixels();
    const std::vector<Color> runs1 = shore->DataRT1.Get()->ReadPixels();
    const std::vector<Color> runs2 = shore->DataRT2.Get()->ReadPixels();

    // Texels are half a metre; a half is rounded to even, so wave 0 spans x from 8 to 12, not 8.5 to 12.5.
    EXPECT_GT(At(waves1, 8.25f, -6).a, 0);
    EXPECT_EQ(At(waves1, 12.25f, -6).a, 0);
    // Red and green place a texel within its wave. The centre is snapped to x = 10, so 10.25 lies
    // 0.25 / 4 past the middle, at 0.5625. Along z it is 0.25 / 6 past the middle, and green falls
    // as z grows: 0.5 - 0.0417 = 0.4583.
    EXPECT_NEAR(At(waves1, 10.25f, -5.75f).r, 0.5625f, 1e-3f);
    EXPECT_NEAR(At(waves1, 10.25f, -5.75f).g, 0.4583f, 1e-3f);
    EXPECT_EQ(At(waves1, 10.25f, -5.75f).a, 1);
    // Red is 1 for a wave of default height, and green is its time offset.
    EXPECT_EQ(At(runs1, 10.25f, -5.75f), Color(1, 0.25f, 0, 1));
    EXPECT_EQ(At(waves2, 10.25f, -5.75f).a, 0);

    // Turned by 90 degrees, wave 1 runs towards -x, and its width lies along z.
    const Color turned = At(waves2, -13.75f, 9.25f);
    // The wave's centre is (-12, 8). The texel lies 1.25 m from it along z, over a width of 6: 0.5
    // - 1.25 / 6 = 0.2917. It lies 1.75 m towards -x, over a length of 4: 0.5 + 1.75 / 4 = 0.9375.
    // Blue is the angle as a share of a full turn, 90 / 360.
    EXPECT_NEAR(turned.r, 0.2917f, 1e-3f);
    EXPECT_NEAR(turned.g, 0.9375f, 1e-3f);
    EXPECT_NEAR(turned.b, 0.25f, 1e-3f);
    EXPECT_NEAR(At(runs2, -13.75f, 9.25f).r, 0.3125f, 1e-3f); // Half the default height shows less.
    EXPECT_EQ(At(waves1, -13.75f, 9.25f).a, 0);

    // The angle of -30 degrees is stored as 330, so that the share stays between 0 and 1. A height
    // of zero still draws the wave into the map, with a red of 0 among its run data.
    const Color flat = At(waves1, 0.25f, 12.25f);
    EXPECT_NEAR(flat.b, 330 / 360.0f, 1e-3f);
    EXPECT_EQ(At(runs1, 0.25f, 12.25f).r, 0);

    // The water's shader gets the bake, and the depths below the shore.
    EXPECT_TRUE(
        ShaderGlobals().GetTexture(Ocq_ShaderConstants::ShorelineID().Oc_BakedWaves2_UV_Angle_Alpha) ==
        shore->WaveRT2.Get());
    EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_ShorelineDepthTex") == shore->DepthRT.Get());
    // The texel is the first one past the middle of the map. The 3 in the sum is the depth of the
    // box's top below y = 0.
    EXPECT_NEAR(shore->DepthRT.Get()->ReadPixels()[64 * 128 + 64].r, (2 + 2 + 3) / 102.0f, 1e-5f);
    EXPECT_EQ(shore->DepthParams->OtrhograpicSize, 64);
    EXPECT_EQ(shore->DepthParams->PositionZ, 3);

    // Made once, unless released in between.
    shore->ReleaseEditorResources();
    EXPECT_FALSE(shore->DepthRT.Get());
    // Half the factor gives one texel a metre, so the new target is 64 wide; a target kept from
    // the first bake would still be 128.
    Await(shore->BakeWavesToTexture(64, {}, 0.5f, {}, "a"));
    EXPECT_EQ(shore->DepthRT.Get()->Width(), 64);
}

// Each round of the loop makes two calls: one half a second after the last, which may change the
// level, and one a single step later, which may not but ends the overlap.
TEST_F(ShorelineTest, FoamFollowsItsWavesAndChangesLevelWithOneCallOfOverlap) {
    WriteWaves("a", ThreeWaves);
    EXPECT_TRUE(Await(shore->RenderShorelineWavesWithFoam(64, {}, "a")));
    EXPECT_EQ(shore->StatushorelineDataLoadStatus(), Status::Initialized);
    ASSERT_EQ(shore->FoamObjects().size(), 3u);
    const Oc_ShorelineWaves::CustomLod& first = shore->FoamObjects().at(0);
    // Foam stands at the wave's exact x of 10.25; snapping to texels concerns the baked maps
    // alone.
    EXPECT_EQ(first.Parent->GetTransform().Position(), Vec3(10.25f, 2, -6));
    EXPECT_NEAR(shore->FoamObjects().at(2).Position.y, 2.15f, 1e-6f);
    // The scale is relative to the particle mesh's own 14 × 4.5 × 16 m: 6 / 14, 2.25 / 4.5 and 4 /
    // 16.
    EXPECT_EQ(shore->FoamObjects().at(1).Parent->GetTransform().LocalScale(), Vec3(6 / 14.0f, 0.5f, 0.25f));
    EXPECT_EQ(first.LodObjects[5]->GetComponent<MeshRenderer>()->mesh, shore->VAT_Mesh_Lod[5]);
    // The shadow of level 5 is cast by the mesh of level 7, which has a quarter of the particles.
    EXPECT_EQ(first.ShadowObjects[5]->GetComponent<MeshRenderer>()->mesh, shore->VAT_Mesh_Lod[7]);

    const Vec3 wave = first.Position;
    int previous = -1;
    // A higher quality number picks a coarser level at the same distance: 45 m gives level 1 at
    // quality 0 but level 4 at quality 1. The order moves both up and down, so that each round has
    // a different level to leave.
    for (auto [quality, distance, lod] :
         {std::tuple{0, 45.0f, 1}, {1, 45, 4}, {5, 150, 7}, {5, 50, 5}, {0, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << quality << " at " << distance);
        // Half a second has to pass, or the next call would keep the old level.
        Step(1, 0.5);
        shore->UpdateLodLevels(wave + Vec3(distance, 0, 0), quality, true, quality == 0);
        EXPECT_EQ(first.ActiveLod, lod);
        EXPECT_TRUE(first.LodObjects[lod]->IsActiveSelf());
        if (previous >= 0)
            EXPECT_TRUE(first.LodObjects[previous]->IsActiveSelf());
        Step();
        // Another quality and distance would call for another level, but too little time has
        // passed. This call still switches off the level that was left, so exactly one object
        // remains active below.
        shore->UpdateLodLevels(wave, 3, true, quality == 0);
        EXPECT_EQ(first.ActiveLod, lod) << "chosen only twice a second";
        EXPECT_EQ(
            std::ranges::count_if(first.LodObjects, [](auto& object) { return object->IsActiveSelf(); }), 1);
        // Shadow reception follows the last argument of the call, not the level.
        EXPECT_EQ(
            shore->FoamObjects().at(0).LodObjects[0]->GetComponent<MeshRenderer>()->materials[0]->HasKeyword(
                "FOAM_RECEIVE_SHADOWS"),
            quality == 0);
        previous = lod;
    }
    EXPECT_THROW(shore->UpdateLodLevels(wave, 8, true, true), Base::OutOfRangeError);

    // The held list is the caller's to edit. A wave that is gone takes its foam along; one that stays moves;
    // one that appears while shadows are on has them at once.
    const std::shared_ptr<Oc_ShorelineWaves::ShorelineData> data = Await(shore->GetShorelineData("a"));
    // Both handles are copied before the list changes, so the checks below don't depend on entries
    // that the next render removes or rewrites.
    const Handle<SceneObject> parent = first.Parent;
    const Handle<SceneObject> gone = shore->FoamObjects().at(2).Parent;
    data->ShorelineWaves.pop_back();
    data->ShorelineWaves[0].PositionX = 1;
    data->ShorelineWaves.push_back({.ID = 7});
    // The file still lists three waves, so the changes seen below can come from the held list
    // alone.
    EXPECT_TRUE(Await(shore->RenderShorelineWavesWithFoam(64, {}, "a")));
    Step();
    EXPECT_FALSE(gone);
    // The same parent shows that a wave with a known ID is moved, not built anew.
    EXPECT_TRUE(shore->FoamObjects().at(0).Parent == parent);
    EXPECT_EQ(parent->GetTransform().Position().x, 1);
    EXPECT_TRUE(shore->FoamObjects().at(7).ShadowObjects[3]->IsActiveSelf());

    // The switch lies between the two winds. Each round lets half a second pass first, and looks
    // at wave 7, so foam that was added later has to follow as well.
    for (auto [wind, isOn] : {std::pair{3.01f, false}, {3.02f, true}}) {
        water->WindSpeed = wind;
        Step(1, 0.5);
        shore->UpdateLodLevels({}, 0, true, true);
        EXPECT_EQ(
            shore->FoamObjects().at(7).LodObjects[0]->GetComponent<MeshRenderer>()->materials[0]->HasKeyword(
                "FOAM_COMPUTE_WATER_OFFSET"),
            isOn);
    }
}

// Compares a frame without waves to one in which they break. The maps are baked to files first and
// then loaded by a new shore, so the picture depends on what was stored.
TEST_F(ShorelineTest, RaisesBreakingWavesAndFoamOnTheWaterFromItsFiles) {
    Application::Facts().screenWidth = 320;
    Application::Facts().screenHeight = 180;
    Place<Sun>({}, {40, 30, 0});
    // The top lies at -2.26 + 1 = -1.26. A slope of 6 degrees rises 0.105 m for each metre of z,
    // which makes up 1.26 m after 12 m.
    const auto beach = PlaceBox({0, -2.26f, 0}, {300, 2, 240}, {0.76f, 0.7f, 0.5f});
    beach->GetTransform().SetEulerAngles({-6, 0, 0}); // Rises out of the water at about z = 12.
    camera->GetTransform().SetPosition({0, 9, -28});
    camera->GetTransform().SetEulerAngles({16, 0, 0});
    water->WindSpeed = 4;
    // At an angle of 0 a wave runs towards -z, so angles around 180 send these up the beach.
    WriteWaves("a", R"([
        {"ID": 0, "PositionX": -13, "PositionZ": 2, "EulerRotation": 180, "TimeOffset": 0.1},
        {"ID": 1, "PositionX": 0, "PositionZ": 0, "EulerRotation": 176, "TimeOffset": 0.0},
        {"ID": 2, "PositionX": 13, "PositionZ": 1, "EulerRotation": 184, "TimeOffset": 0.05}])");
    BakeFiles("a", 128);
    Step(2);
    // Drawn before any living shore has loaded the waves, as the reference for the comparison.
    const std::vector<Color> calm = DrawFrame();

    const Handle<Oc_ShorelineWaves> shown = MakeShore(0);
    ASSERT_TRUE(Await(shown->RenderShorelineWavesWithFoam(128, {}, "a")));
    ASSERT_TRUE(shown->DepthMap && shown->WaveMap2);
    // The maps came from the files, so no depth target was rendered for this shore.
    EXPECT_FALSE(shown->DepthRT.Get());
    Step(1, 0.5);
    shown->UpdateLodLevels(camera->GetTransform().Position(), 0, true, true);
    Step(120); // Into the run of the waves, where they break.
    const std::vector<Color> breaking = DrawFrame();
    Testing::KeepPicture(calm, 320, 180, "water-shore-calm");
    Testing::KeepPicture(breaking, 320, 180, "water-shore-breaking");
    // Drawing the same scene again must reuse its GPU objects; a rising count would mean that each
    // frame creates some.
    const std::int64_t made = Gpu::GetStatistics().objectsMade;
    DrawFrame();
    EXPECT_EQ(Gpu::GetStatistics().objectsMade, made);

    int changed = 0;
    for (std::size_t i = 0; i < calm.size(); ++i) {
        // One infinite or NaN channel makes the sum non-finite, so a single check covers all
        // three.
        ASSERT_TRUE(std::isfinite(breaking[i].r + breaking[i].g + breaking[i].b));
        changed += glm::length(breaking[i].ToVector() - calm[i].ToVector()) > 0.1f;
    }
    // At least 2 percent of the picture has to differ clearly: more than 57600 / 50 = 1152 pixels.
    EXPECT_GT(changed, static_cast<int>(calm.size() / 50));
    EXPECT_TRUE(shown->FoamObjects()
                    .at(1)
                    .LodObjects[shown->FoamObjects().at(1).ActiveLod]
                    ->GetComponent<MeshRenderer>()
                    ->IsVisible());
}

// Each guid would lead to a real place if it were simply joined to the path: the folder of shared
// files, the data root, and the folder of "a" by a detour. The last shows that even a path ending
// at a valid folder is refused.
TEST_F(ShorelineTest, GuidsThatNameNoPlainFolderReadWriteAndDeleteNothing) {
    WriteWaves("a", ThreeWaves);
    // Gives the empty guid a file that it could read, overwrite or delete.
    m_Package.Write("streaming-assets/WaterSystemData/ShorelineMaps/Oc_ShorelineWavesData.txt", "{}");
    for (const char* guid : {"", "..", "a/../a"}) {
        SCOPED_TRACE(guid);
        const Handle<Oc_ShorelineWaves> other = MakeShore();
        EXPECT_FALSE(Await(other->RenderShorelineWavesWithFoam(64, {}, guid)));
        EXPECT_EQ(other->StatushorelineDataLoadStatus(), Status::Failed);
        other->SavesWavesParamsToDataFolder(guid, "");
        other->SavesWavesParamsToDataFolder(guid, m_Data.Path());
        other->ClearShorelineWavesWithFoam(guid);
        EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("cannot name a folder")));
    }
    EXPECT_EQ(Base::ReadAllText(Folder("") + "Oc_ShorelineWavesData.txt"), "{}");
    EXPECT_TRUE(Base::FileExists(Folder("a") + "/Oc_ShorelineWavesData.txt"));
    EXPECT_TRUE(Base::FileExists(Folder("") + "Shoreline_Pos_14x15.gz"));
    EXPECT_TRUE(std::filesystem::is_empty(m_Data.Path()));

    // Without a data folder, paths would be relative to wherever the game runs.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is restored below before the results
    // are checked. An ASSERT in between would return early and leave it changed for later tests.
    std::filesystem::current_path(m_Data.Path());
    Base::DeleteFolder(root);
    // This file sits where a path without its root would lead from the working folder, so any
    // stray write or delete would hit it.
    const std::string stray = m_Data.Write("ShorelineMaps/a/Oc_ShorelineWavesData.txt", "{}");
    const Handle<Oc_ShorelineWaves> other = MakeShore();
    EXPECT_FALSE(Await(other->RenderShorelineWavesWithFoam(64, {}, "a")));
    other->SavesWavesParamsToDataFolder("a", "");
    other->ClearShorelineWavesWithFoam("a");
    std::filesystem::current_path(before);
    EXPECT_EQ(Base::ReadAllText(stray), "{}");
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("data folder")));
}

// The first round sets the baseline and the second repeats it with a new shore. Anything left
// behind by a release would raise the second count.
TEST_F(ShorelineTest, AReleasedShoreShowsNoWavesAndKeepsTheStoredOnes) {
    WriteWaves("a", ThreeWaves);
    const std::string stored = Base::ReadAllText(Folder("a") + "/Oc_ShorelineWavesData.txt");
    std::vector<std::int64_t> alive;
    for (int round = 0; round < 2; ++round) {
        if (round > 0)
            shore = MakeShore();
        ASSERT_TRUE(Await(shore->RenderShorelineWavesWithFoam(64, {}, "a")));
        Step(1, 0.5);
        shore->UpdateLodLevels({}, 0, true, true);
        Await(shore->BakeWavesToTexture(64, {}, 1, {}, "a"));
        DrawFrame();
        shore->SetEnabled(false);
        // Gives objects that are let go over several frames time to disappear before they are
        // counted.
        Step(5);
        alive.push_back(Gpu::GetStatistics().objectsAlive);
    }
    EXPECT_LE(alive[1], alive[0]);
    EXPECT_FALSE(shore->VAT_Mesh_Lod[0] || shore->WaveDisplacement || shore->WaveRT1.Get());
    EXPECT_TRUE(shore->Owner()->Children().empty());
    shore->SetEnabled(true);
    // Enabling a released shore does not bring its waves back. Its list is empty, so the save that
    // follows must leave the file alone; otherwise it would replace the stored waves with nothing.
    EXPECT_FALSE(Await(shore->RenderShorelineWavesWithFoam(64, {}, "a")));
    shore->SaveWavesToDataFolder("a");
    EXPECT_EQ(Base::ReadAllText(Folder("a") + "/Oc_ShorelineWavesData.txt"), stored);

    // One that was not released writes its list, each wave with all of its fields, in order.
    const Handle<Oc_ShorelineWaves> other = MakeShore();
    const auto data = Await(other->GetShorelineData("a"));
    data->ShorelineWaves.resize(1);
    // Writes below another root, so the result can't be mistaken for the package's file. The keys
    // include the defaults, which the source list left out.
    other->SavesWavesParamsToDataFolder("a", m_Data.Path());
    const Base::Json written =
        Base::Json::Parse(Base::ReadAllText(m_Data / "ShorelineMaps/a/Oc_ShorelineWavesData.txt"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.At("ShorelineWaves").AsArray().at(0).AsObject())
        keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("ID", "PositionX", "PositionZ", "EulerRotation", "ScaleX",
                                           "ScaleY", "ScaleZ", "TimeOffset", "DefaultScaleX", "DefaultScaleY",
                                           "DefaultScaleZ"));
    EXPECT_EQ(written.At("ShorelineWaves").AsArray().at(0).At("PositionX").AsDouble(), 10.25);
}

TEST_F(ShorelineTest, AShoreDestroyedWhileItReadsItsFilesReadsNoMoreOfThem) {
    WriteWaves("a", ThreeWaves);
    // Each predicate tells when the render has come far enough. The first holds at once, the
    // second when the list has been read, the third when the meshes exist but later files are
    // still to come.
    const std::vector<std::pair<std::string_view, std::function<bool(const Oc_ShorelineWaves&)>>> moments{
        {"the wave list", [](const Oc_ShorelineWaves&) { return true; }},
        {"the shared textures",
         [](const Oc_ShorelineWaves& read) {
             return read.StatushorelineDataLoadStatus() == Status::Initialized;
         }},
        {"the depth record", [](const Oc_ShorelineWaves& read) { return bool(read.VAT_Mesh_Lod[0]); }},
    };
    for (const auto& [moment, isReached] : moments) {
        SCOPED_TRACE(moment);
        // Baked again in every round, because the round before deleted the maps.
        BakeFiles("a", 64);
        const Handle<Oc_ShorelineWaves> doomed = MakeShore();
        Task<bool> render = doomed->RenderShorelineWavesWithFoam(64, {}, "a");
        // The wait also ends if the render finishes too early. The assertion below then stops the
        // test, since destroying a finished reader would prove nothing.
        StepUntil([&] { return render.IsDone() || isReached(*doomed); });
        ASSERT_FALSE(render.IsDone());
        DestroyNow(doomed->Owner());
        // Any map that it went on to read would now be reported missing.
        for (const auto& entry : std::filesystem::directory_iterator(Folder("a")))
            if (entry.path().extension() == ".gz")
                std::filesystem::remove(entry.path());
        EXPECT_FALSE(Await(std::move(render)));
        EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    }
}

// No maps were baked here, so apart from the deleted texture and the damaged map the remaining
// maps are absent too. The render still succeeds, and each problem is reported once.
TEST_F(ShorelineTest, MissingAndDamagedFilesAreReportedAndTheRestServes) {
    WriteWaves("a", ThreeWaves);
    Base::DeleteFile(Folder("") + "VAT_Position.gz");
    // The archive itself is intact but unpacks to five bytes, which are too few for a texture, so
    // the failure comes after unpacking.
    Base::WriteAtomically(Folder("a") + "/Oc_Shoreline1_UV_Angle_Alpha.gz",
                          Base::GzipCompress(Base::Bytes(5)));
    EXPECT_TRUE(Await(shore->RenderShorelineWavesWithFoam(64, {}, "a")));
    EXPECT_THAT(TakeErrors(),
                testing::UnorderedElementsAre(testing::StartsWith("Can't find the file: "),
                                              testing::StartsWith("Can't find the file: "),
                                              testing::StartsWith("Can't find the file: "),
                                              testing::StartsWith("Can't find the file: "),
                                              testing::StartsWith("Can't find the file: "),
                                              testing::StartsWith("ReadTextureFromFileAsync error: ")));
    EXPECT_TRUE(shore->WaveDisplacement && shore->VAT_RangeLookup && !shore->VAT_Position);
    // Without the particles' paths the foam stays as it is.
    Step(1, 0.5);
    shore->UpdateLodLevels({}, 0, true, true);
    // The value -1 means that no level has been chosen yet.
    EXPECT_EQ(shore->FoamObjects().at(0).ActiveLod, -1);
    DrawFrame();
}

TEST_F(ShorelineTest, ParticleMeshesHalveWithEachLevel) {
    // Counts are the full number shifted right by the level and so rounded down: 385871 / 8 =
    // 48233.9 gives 48233, and 385871 / 128 = 3014.6 gives 3014. Each particle has three vertices
    // of its own.
    for (auto [lod, count] : {std::pair{0, 385871}, {3, 48233}, {7, 3014}}) {
        const Handle<Mesh> mesh = Oc_ShorelineWaves::CreateVATMesh(385871, {14, 4.5f, 16}, lod);
        const MeshData& data = mesh->Data();
        ASSERT_EQ(data.positions.size(), count * 3u);
        EXPECT_EQ(data.indices.back(), count * 3u - 1);
        // The third coordinate is the particle's number in the full set. At level 7 the last is
        // 3013 << 7 = 385664, still below 385871, so coarse meshes take every 128th path.
        EXPECT_EQ(data.uv[0].back(), Vec3(1, 1, (count - 1) << lod));
        EXPECT_EQ(data.positions[count * 3 - 2], Vec3(1, 0, 0));
        // Positions hold just the corners of unit triangles, so the bounds have to be given, not
        // measured from them.
        EXPECT_EQ(mesh->GetBounds().size, Vec3(14, 4.5f, 16));
    }
    EXPECT_THROW(Oc_ShorelineWaves::CreateVATMesh(1, {}, 31), Base::OutOfRangeError);
}

} // namespace
