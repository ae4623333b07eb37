/*
 * Tests the water as a whole: the FFT behind its waves, drawing in different winds, baked levels
 * and heights, its meshes, and its files and pooled targets. The fixture installs a fake asset
 * source before it places the water, so tests can count loads and choose which baked files exist.
 * Most tests set a few properties, step the engine and look at the water's textures, materials or
 * counts. Meshes are checked by geometry worked out by hand, and the FFT by a slow direct sum.
 */
#include "base/Error.h"
#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/GraphicsFiles.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/meshes/Oc_MeshGenerator.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/TemporaryRenderTexture.h"
#include "qor/water/support/WaterAssets.h"
#include "qor/water/waves/Ocq_FFT_ToHeightMap.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

#include <fmt/format.h>

#include <complex>
#include <numbers>

using namespace Engine;
using namespace Ocq;

namespace {

// Stands in for the baked assets. Nothing exists for any level but LOD2, and there no path that
// ends in "_5.asset", which gives loaders both an absent level and an end to reach.
struct FakeAssets : WaterAssets {
    bool Exists(const std::string& path) override {
        return path.find("LOD2") != path.npos && !path.ends_with("_5.asset");
    }
    // The comma operator counts the load first and then returns the texture.
    Handle<Texture> LoadTexture(const std::string&) override { return ++loads, Create<Texture>(1, 1); }
    // Reads `heightFile` whatever path is asked for, so a test changes the content by rewriting
    // that file.
    Base::Bytes LoadBytes(const std::string&) override { return ++loads, Base::ReadAllBytes(heightFile); }

    std::string heightFile;
    int loads = 0;
};

// `assets` is made by its initialiser before the body installs it. The fixture shares it with the
// installed source, so `loads` can be read at any time.
struct WaterTest : Testing::GraphicsTest {
    WaterTest() {
        Ocq::RegisterModule();
        WaterAssets::Install(assets);
        Place<Camera>({0, 5, 0}, {20, 0, 0});
        water = Place<WaterSystem>();
        water->FFT_SimulationSize = FFT_GPU::SizeSetting::Size_32;
        water->isBakingFFT = true;
    }

    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    Handle<WaterSystem> water;
};

TEST_F(WaterTest, TheInverseFftMatchesADirectSumAtEverySize) {
    const auto shader = BuiltInResources::Load<ComputeShader>("Common/FFT/ComputeFFT_GPU");
    // Each size has two kernels, rows first and columns next: size 32 uses 0 and 1, size 512 uses
    // 8 and 9.
    for (int size = 32, kernel = 0; size <= 512; size *= 2, kernel += 2) {
        const auto make = [&](TextureFormat format) {
            return Create<RenderTarget>(TextureDescription{
                .width = size, .height = size, .format = format, .allowsRandomWrite = true});
        };
        // Red is the real part and green the imaginary one. Dividing by the size offsets the
        // growing number of bins, so that one tolerance can serve all sizes.
        std::vector<Color> bins(size * size);
        for (int i = 0; i < size * size; ++i)
            bins[i] = {std::sin(i * 12.9f) / size, std::cos(i * 7.3f) / size};
        const auto spectrum = Create<Texture>(size, size, TextureFormat::Rg32F);
        spectrum->SetPixels(bins);
        for (int i = 0; const char* input : {"inputH", "inputX", "inputZ"}) {
            const auto rows = make(TextureFormat::Rgba32F);
            // The same name is bound twice. The row kernel gets the spectrum through its own
            // values, while the column kernel falls back to the shared values below and reads the
            // rows that the first pass wrote.
            shader->KernelValues(kernel).SetTexture(input, spectrum);
            shader->Values().SetTexture("output" + std::to_string(++i), rows);
            shader->Values().SetTexture(input, rows);
        }
        const auto result = make(TextureFormat::Rgba32F);
        shader->Values().SetTexture("output", result);
        shader->Values().SetTexture("inputButterfly", FFT_GPU::CreateButterflyTable(size));
        // One group for each row, then one for each column. The order matters, as the second pass
        // reads the output of the first.
        shader->Dispatch(kernel, {1, size, 1});
        shader->Dispatch(kernel + 1, {size, 1, 1});

        const std::vector<Color> pixels = result->ReadPixels();
        for (auto [x, y] : {std::pair{0, 0}, {3, 8}, {size - 1, size / 2 + 5}}) {
            std::complex<double> sum;
            for (int i = 0; i < size * size; ++i) {
                // Bins are centred, so column 0 stands for frequency -size / 2. For size 32, bin 0
                // at (3, 8) turns by -16 * 3 - 16 * 8 = -176 parts of 32, that is -5.5 turns.
                const int turns = (i % size - size / 2) * x + (i / size - size / 2) * y;
                sum += std::complex<double>(bins[i].r, bins[i].g) *
                       std::polar(1.0, 2 * std::numbers::pi * turns / size);
            }
            // All three inputs were given the same spectrum, so each channel has to show the same
            // sum.
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(pixels[y * size + x].ToVector()[axis], sum.real(), 1e-3) << size;
        }
    }
}

// Winds of 2.5 and 1.5 use the first level alone, 4 the second alone, and 6 and 12 both. The list
// returns to 2.5 after 12, so resources made for one band must also serve another.
TEST_F(WaterTest, DrawsInEveryWindBandAndLeaksNothing) {
    std::vector<std::int64_t> alive;
    for (int round = 0; round < 2; ++round) {
        Step();
        for (auto [wind, first, second] : {std::tuple{6.0f, true, true},
                                           {2.5f, true, false},
                                           {4, false, true},
                                           {12, true, true},
                                           {2.5f, true, false},
                                           {1.5f, true, false}}) {
            water->WindSpeed = wind;
            Step();
            const std::vector<Color> picture = DrawFrame();
            Testing::KeepPicture(picture, Side, Side, fmt::format("water-wind-{}", wind));
            const Color below = picture[Side / 2];
            EXPECT_LT(below.r, 0.5f) << wind;
            EXPECT_EQ(water->WaterMaterial()->HasKeyword("DETAIL_LEVEL_1"), first);
            EXPECT_EQ(water->WaterMaterial()->HasKeyword("DETAIL_LEVEL_2"), second);
            if (wind == 2.5f) // The first slot makes the foam now, also when it was made without.
                EXPECT_TRUE(water->fft_lod1()->FoamTexture1);
            // A second frame in the same wind must create no GPU objects.
            const std::int64_t made = Gpu::GetStatistics().objectsMade;
            DrawFrame();
            EXPECT_EQ(Gpu::GetStatistics().objectsMade, made);
        }
        water->SetEnabled(false);
        Step();
        alive.push_back(Gpu::GetStatistics().objectsAlive);
        water->SetEnabled(true);
    }
    // The first round may fill caches that stay. A second round that ends higher would show a
    // leak.
    EXPECT_LE(alive[1], alive[0]);
}

TEST_F(WaterTest, WavesLoopAndTheirHeightsAreReadBackLater) {
    water->WindSpeed = 5;
    // Four seconds at one frame a second make a loop of four frames: one step must change the
    // waves, and three more must bring the first frame back.
    water->LoopDuration = 4;
    water->FPS = 1;
    Step(2);
    const Color first = water->fft_lod2()->DisplaceTexture->ReadPixels()[0];
    water->UpdateFFT_HeightData();
    Step();
    EXPECT_NE(water->fft_lod2()->DisplaceTexture->ReadPixels()[0], first);
    Step(3);
    EXPECT_EQ(water->fft_lod2()->DisplaceTexture->ReadPixels()[0], first);

    water->DisableBuoyancyRendering();
    water->UpdateFFT_HeightData();
    // Until the heights have been read back, the answer is the height that was asked with.
    EXPECT_EQ(water->fft_HeightData()->GetWaterSurfaceData({0, 7, 0}).Position.y, 7);
    StepUntil([&] { return water->IsBuoyancyDataReadCompleted(); });
    // Waves also shift points sideways, so the question is put where the first texel's point has
    // moved to. Its rest place is the middle of that texel: with 32 texels over 100 m, 100 / 64 =
    // 1.5625 m from the corner. The lookup has to undo the shift to find the height.
    const Vec3 moved = Vec3(first.ToVector()) + Vec3(100.0f / 64, 0, 100.0f / 64);
    EXPECT_NEAR(water->fft_HeightData()->GetWaterSurfaceData(moved).Position.y, moved.y, 0.03f);
}

TEST_F(WaterTest, AMissingBakedLevelNeitherStopsTheClockNorReloadsTheOther) {
    water->isRealtime = false;
    // This wind needs both levels, and the fake assets have no first one.
    water->WindSpeed = 6;
    Step(2);
    EXPECT_EQ(assets->loads, 2);
    Step();
    EXPECT_EQ(assets->loads, 6);
    Step(9);
    // After nine more steps the count stands at 10, so the frames of the second level are kept and
    // not loaded again in later loops.
    EXPECT_EQ(assets->loads, 10);
    EXPECT_NEAR(water->WaveTime(), 10 / 30.0f, 1e-5f);
}

TEST_F(WaterTest, ALoaderStopsWhenItsLevelGoesRealtime) {
    water->isRealtime = false;
    water->WindSpeed = 4;
    // Waits for the first load, so that the switch comes while the loader is at work.
    StepUntil([&] { return assets->loads > 0; });
    water->isRealtime = true;
    // One step lets the loader notice the change before the count is taken.
    Step();
    const int loaded = assets->loads;
    Step(4);
    // A full set takes 10 loads. Had all been done already, an unchanged count would prove
    // nothing.
    EXPECT_LT(loaded, 10);
    EXPECT_EQ(assets->loads, loaded);
}

TEST_F(WaterTest, BuildingKeepsOtherChildrenAndEarlyMaterials) {
    // Bears the name of the water's own resource object, as if left over from an earlier build, so
    // building must replace it and leave the lamp alone.
    const auto stale = SceneObject::Create("TemporaryWaterResources");
    const auto other = SceneObject::Create("Lamp");
    for (const auto& child : {other, stale})
        child->SetParent(water->Owner(), Keep::LocalPose);
    const auto early = Ocq_CoreUtils::CreateMaterial("Pelagord/Water/ComputeFoam");
    auto gone = Ocq_CoreUtils::CreateMaterial("Pelagord/Water/ComputeFoam");
    water->AddMaterialToWaterRendering(early);
    water->AddMaterialToWaterRendering(gone);
    // A registered material may be destroyed before the water is built; the list must then drop
    // it, not hand out a dead handle.
    DestroyNow(gone);
    StepUntil([&] { return static_cast<bool>(water->WaterMaterial()); });
    Step();
    EXPECT_FALSE(stale);
    EXPECT_TRUE(other);
    EXPECT_THAT(water->GetWaterRenderingMaterials(), testing::ElementsAre(early, water->WaterMaterial()));
}

TEST_F(WaterTest, AnswersHeightsFromABakedSetThatIsReadOnce) {
    bool isEmpty = true;
    EXPECT_EQ(water->GetWaterSurfaceData({0, 5, 0}, isEmpty).Position.y, 5);
    assets->heightFile = m_Data / "calm.bytes";
    Ocq_FFT_BakeHeightData set{{{{0, 255, 50, 100}}, {{1}}}, -2, 0.02f, 100, 2, 2, 1};
    set.SerializeToFile(assets->heightFile);
    water->StaticHeightMapPath = "calm";
    // A place just beyond -50 tests the rounding when a position is wrapped into the tile.
    EXPECT_NEAR(water->GetWaterSurfaceData({-50.000004f, 0, -1}, isEmpty).Position.y, 4.1f, 1e-5f);
    EXPECT_NEAR(water->GetWaterSurfaceData({99, 0, 1}, isEmpty).Position.y, 0, 1e-5f);
    // NaN can't be turned into a texel index, so the answer must say that it holds no data.
    EXPECT_FALSE(water->GetWaterSurfaceData({NAN, 0, 0}, isEmpty).IsActualDataReady);
    EXPECT_EQ(water->GetBakedHeightData()->DataPerFrame.size(), 1u);
    // Several questions were asked, yet the file was read once.
    EXPECT_EQ(assets->loads, 1);

    set.Dispose();
    set.SerializeToFile(assets->heightFile);
    // A new path makes the water read again, this time a set without frames.
    water->StaticHeightMapPath = "empty";
    EXPECT_FALSE(water->GetWaterSurfaceData({}, isEmpty).IsActualDataReady);
    Base::Bytes negative = Base::ReadAllBytes(assets->heightFile);
    // These are the top bytes of two neighbouring four-byte integers, so both become negative.
    // Their product would be positive again, which means that each has to be checked by itself.
    negative[15] = negative[19] = 0xff;
    EXPECT_THROW(Ocq_FFT_BakeHeightData::DeserializeFromData(negative), Base::InvalidDataError);
}

TEST_F(WaterTest, TheOceanHasNoCracks) {
    const MeshData& mesh = Oc_MeshGenerator::GenerateOceanPlane(80, 88, 2000)->Data();
    // Neighbouring triangles of one winding run along a shared edge in opposite directions. Each
    // edge therefore looks for its reverse and removes it, or waits for it here. What remains is
    // the outer border; a crack or a vertex in the middle of a longer edge would leave more.
    std::set<std::pair<std::uint32_t, std::uint32_t>> unshared;
    int surfaceEdges = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
        const std::uint32_t from = mesh.indices[i];
        // The next corner of the same triangle: for i = 5 this is 5 - 2 + 0 = 3, back at the
        // first.
        const std::uint32_t to = mesh.indices[i - i % 3 + (i + 1) % 3];
        // The increment inside the condition counts the edges that start at a white surface
        // vertex; those of the skirt are skipped.
        if (mesh.colors[from] == Colors::White && ++surfaceEdges && !unshared.erase({to, from}))
            unshared.emplace(from, to);
    }
    EXPECT_EQ(surfaceEdges, 92344 * 3);
    EXPECT_EQ(unshared.size(), 280u);
    EXPECT_NEAR(Bounds::Around(mesh.positions).Max().x, 2036.36f, 0.01f);
}

TEST_F(WaterTest, TheBoxIsAGridWithARimWallsAndAFloor) {
    const MeshData& mesh = Oc_MeshGenerator::GenerateFinitePlane(12, {10, 4, 10})->Data();
    // The top has 12 × 12 cells. The walls and the floor have one quad for each of the 4 * 12 = 48
    // border cells.
    ASSERT_EQ(mesh.indices.size(), (144 * 2 + 48 * 2 + 48 * 2) * 3u);
    float top = 0, floor = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                   c = mesh.positions[mesh.indices[i + 2]];
        // Half the length of the cross product is the triangle's area. Wall triangles touch both
        // heights and count in neither sum.
        const float area = glm::length(glm::cross(b - a, c - a)) / 2;
        if (a.y == 0 && b.y == 0 && c.y == 0)
            top += area;
        else if (a.y == -4 && b.y == -4 && c.y == -4)
            floor += area;
    }
    // The cells along the near side each carry a strip of floor across the whole box.
    EXPECT_NEAR(top, 100, 1e-3f);
    // The 12 strips cover the floor once, for 100 m². The other 36 border cells add one cell of
    // 100 / 144 m² each, 25 m² together.
    EXPECT_NEAR(floor, 100 + 36 * 100 / 144.0f, 1e-3f);

    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 at = mesh.positions[i];
        // Grid lines are 10 / 12 = 0.83 m apart, so the last one before the edge is at 4.17 and
        // 4.95 separates the rim clearly.
        const bool isEdge = std::max(std::abs(at.x), std::abs(at.z)) > 4.95f;
        // Depth is tested first, because the lower ends of the walls lie on the edge too.
        const Color expected = at.y < 0 ? WaterVertexColors::Underside
                               : isEdge ? WaterVertexColors::Rim
                                        : WaterVertexColors::Surface;
        ASSERT_EQ(mesh.colors[i], expected) << i;
        if (at.y < 0) // Walls face out, and the floor down.
            EXPECT_GT(glm::dot(mesh.normals[i], Vec3(at.x, at.y == -4 ? -10 : 0, at.z)), 0) << i;
    }
}

TEST_F(WaterTest, ARiverComesFromItsFileAndSurvivesARebuild) {
    m_Package.Write("streaming-assets/WaterSystemData/Splines/a/SplineData.txt",
                    R"({"Splines": [{"SplinePoints": [
        {"WorldPosition": {"x": 0}, "Width": 3}, {"WorldPosition": {"x": 9}, "Width": 3},
        {"WorldPosition": {"x": 18}, "Width": 3}]}]})");
    water->WaterMeshType = WaterSystem::WaterMeshTypeEnum::River;
    water->SetWaterGUID("a");
    StepUntil([&] { return static_cast<bool>(water->WaterMesh()); });
    // The mesh already exists here, so this builds it a second time from the same splines.
    Await(water->InitializeOrUpdateMesh());
    Step();
    // The 16 m fit cells of 2 m: a width of 3 needs two on each side, and two more make 4 cells or
    // 8 m.
    EXPECT_NEAR(water->WaterMesh()->GetBounds().size.z, 16, 1e-4f);

    for (const char* guid : {"", "..", "a/b"})
        EXPECT_FALSE(Oc_Extensions::GetWaterFolder("Splines", guid));
    // Each refused name reports one error.
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(WaterTest, ReadsTextureFilesAndReportsDamagedOnes) {
    Base::Bytes raw = EncodeRawTexture(*Texture::White(), TextureFormat::Rgba16F);
    Base::WriteAtomically(m_Data / "whole.gz", Base::GzipCompress(raw));
    // One byte is taken off before packing, so the archive unpacks well and the texture reader has
    // to notice the wrong length.
    raw.pop_back();
    Base::WriteAtomically(m_Data / "short.gz", Base::GzipCompress(raw));
    EXPECT_EQ(Await(Oc_Extensions::ReadTextureFromFileAsync(m_Data / "whole"))->ReadPixels()[15],
              Colors::White);
    EXPECT_FALSE(Await(Oc_Extensions::ReadTextureFromFileAsync(m_Data / "short")));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::StartsWith("ReadTextureFromFileAsync error: ")));
}

// All three users ask for the same size and format, so any target in the pool would fit the next
// request.
TEST_F(WaterTest, ASecondReleaseDoesNotPoolSomeoneElsesTarget) {
    std::array<TemporaryRenderTexture, 3> users;
    users[0].Alloc("a", 4, 4, 0, TextureFormat::R8);
    users[0].Release();
    users[1].Alloc("b", 4, 4, 0, TextureFormat::R8);
    // User 0 still remembers the target, but it now belongs to user 1. Putting it back into the
    // pool would hand it to user 2 as well, and both would draw into it.
    users[0].Release();
    users[2].Alloc("c", 4, 4, 0, TextureFormat::R8);
    // Shows that the pool did reuse the target; without that, the check below would hold
    // trivially.
    EXPECT_TRUE(users[1].rt == users[0].rt);
    EXPECT_FALSE(users[2].rt == users[1].rt);
}

} // namespace
