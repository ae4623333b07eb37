/*
 * Exercises the two water flow components, the paintable flow map and the two-square fluid
 * simulation, through the files they read and write, the targets they draw into and the shader
 * globals they publish. FlowTest supplies the water, the flow component and helpers that store raw
 * gzipped textures under the data folder. FluidsTest builds on it with a camera and a simulation
 * component. Data goes from such a file through an awaited read into a texture, then through paint
 * or simulation steps into render targets, whose pixels the tests read back. In camera mode the
 * simulation needs its material and a prebaked state before a step does anything.
 */
#include "base/Error.h"
#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/GraphicsFiles.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/flow/Oc_FlowMap.h"
#include "qor/water/flow/Oc_FluidsSimulation2D.h"
#include "support/GraphicsTest.h"
#include "support/Pictures.h"

#include <fmt/format.h>

using namespace Engine;
using namespace Ocq;

namespace {

// No flow is stored as one half, so each direction channel can lean either way. Alpha is one half
// too, unlike the neutral texture shown when no map is read, whose alpha is 1.
constexpr Color Still{0.5f, 0.5f, 0.5f, 0.5f};
const std::string Folder = "streaming-assets/WaterSystemData/FlowMaps/";

struct FlowTest : Testing::GraphicsTest {
    FlowTest() {
        Ocq::RegisterModule();
        water = Place<WaterSystem>();
        flow = water->Owner()->AddComponent<Oc_FlowMap>();
        flow->WaterInstance = water;
    }

    // Fills all side * side texels with one colour and hands over to the overload below.
    void WriteTexture(const std::string& name, int side, Color color) const {
        WriteTexture(name, side, std::vector<Color>(side * side, color));
    }

    // Stores pixels in the form the readers expect: the raw texture encoding inside gzip. The
    // vector has to hold side * side colours. The helper texture is destroyed at once, so it
    // doesn't turn up in tests that count live textures.
    void WriteTexture(const std::string& name, int side, const std::vector<Color>& pixels,
                      TextureFormat format = TextureFormat::Rgba16F) const {
        const auto texture = Create<Texture>(side, side, format);
        texture->SetPixels(pixels);
        WriteFile(name, Base::GzipCompress(EncodeRawTexture(*texture, format)));
        DestroyNow(texture);
    }

    // The length goes along with the pointer because compressed data can contain zero bytes, which
    // would end a plain C string early.
    void WriteFile(const std::string& name, Base::ByteView bytes) const {
        m_Package.Write(Folder + name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

    // Reads the editable map, not a map loaded from a file. It needs
    // InitializeFlowMapEditorResources first, since Get() gives nothing once the component is
    // disabled.
    std::vector<Color> Map() const { return flow->_flowmapRT.Get()->ReadPixels(); }

    static Handle<Texture> Shown() { return ShaderGlobals().GetTexture("Oc_FlowMapTex"); }

    Handle<WaterSystem> water;
    Handle<Oc_FlowMap> flow;
};

// Texels of a map of `side` texels over `area` metres, by their distance from a point, in metres.
template <class Visit>
void ForEachTexel(int side, float area, Vec2 point, Visit visit) {
    // Rows follow z and columns follow x, with the area centred on the origin. Distances are taken
    // from texel centres: with 64 texels over 100 m, texel 0 lies at 0.5 / 64 * 100 - 50 = -49.22
    // m on both axes.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            visit(y * side + x, glm::distance((Vec2(x, y) + 0.5f) / float(side) * area - area / 2, point));
}

TEST_F(FlowTest, ABrushStrokeChangesOnlyItsDisc) {
    flow->InitializeFlowMapEditorResources(64, 100);
    EXPECT_EQ(flow->_flowmapRT.rt->sampling.filter, TextureFilter::Point);
    EXPECT_TRUE(Shown() == flow->_flowmapRT.rt);
    // The direction has unit length parts of about 0.894 and -0.447. Halved and added to 0.5 they
    // give 0.947 for red and 0.276 for green, which the limits of 0.9 and 0.3 below allow for.
    flow->DrawOnFlowMap({20, 0, -10}, {1, 0, -0.5f}, 10, 60, false);
    std::vector<Color> map = Map();
    int inside = 0, outsideChanged = 0, insideWrong = 0;
    // The band from 5 to 10 m is left unchecked, as the brush may fade there. The ++inside in the
    // condition is true from the first texel on, so it only counts.
    ForEachTexel(64, 100, {20, -10}, [&](int i, float distance) {
        if (distance > 10)
            outsideChanged += map[i] != Still;
        else if (distance < 5 && ++inside)
            insideWrong += !(map[i].r > 0.9f && map[i].g < 0.3f && map[i].b == 0.5f && map[i].a == 0.5f);
    });
    // Guards against a check that passes because it looked at nothing. A texel is 1.5625 m wide,
    // so a disc of 5 m radius holds about 78.5 / 2.44 = 32 of them.
    EXPECT_GT(inside, 25);
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideWrong, 0);

    // A direction too short to have one paints nothing.
    flow->DrawOnFlowMap({20, 0, -10}, {0.0005f, 0, 0}, 10, 60, false);
    EXPECT_EQ(flow->BrushMaterial()->GetVector("_Direction"), Vec4(0));
    EXPECT_EQ(Map(), map);

    // With the last argument true the stroke erases, so it needs no direction and brings the inner
    // disc back to exactly still water.
    flow->DrawOnFlowMap({20, 0, -10}, {}, 10, 60, true);
    map = Map();
    ForEachTexel(64, 100, {20, -10}, [&](int i, float distance) {
        if (distance < 5)
            EXPECT_EQ(map[i], Still);
    });
    Gpu::Finish();
}

// Covers two kinds of refusal: a wrong state, where a map was read but none is open for editing,
// and wrong numbers, where a map is open but the brush or area makes no sense. Neither may touch
// the file or the map.
TEST_F(FlowTest, EditingNeedsAnEditableMapAndARealBrush) {
    m_Package.Write(Folder + "g/FlowMapData.txt", R"({"AreaSize": 50, "TextureSize": 4})");
    WriteTexture("g/FlowMapTexture.gz", 4, {1, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Await(flow->ReadFlowMap("g")));
    EXPECT_THROW(flow->DrawOnFlowMap({}, {1, 0, 0}, 5, 1, false), Base::InvalidOperationError);
    EXPECT_THROW(flow->RedrawFlowMap(100), Base::InvalidOperationError);
    // Clearing has to fail before it deletes anything, which the file check that follows confirms.
    EXPECT_THROW(flow->ClearFlowMap("g"), Base::InvalidOperationError);
    EXPECT_TRUE(Base::FileExists(m_Package / (Folder + "g/FlowMapTexture.gz")));

    flow->InitializeFlowMapEditorResources(16, 50);
    const std::vector<Color> map = Map();
    // Each row spoils one argument: radius zero, negative, NaN and infinite, then position,
    // direction and strength. NaN needs its own rows because it compares false with every limit,
    // so a plain "radius <= 0" test would let it through.
    for (auto [position, direction, radius, strength] : {std::tuple{Vec3(), Vec3(1, 0, 0), 0.0f, 1.0f},
                                                         {Vec3(), Vec3(1, 0, 0), -1.0f, 1.0f},
                                                         {Vec3(), Vec3(1, 0, 0), NAN, 1.0f},
                                                         {Vec3(), Vec3(1, 0, 0), INFINITY, 1.0f},
                                                         {Vec3(NAN), Vec3(1, 0, 0), 5.0f, 1.0f},
                                                         {Vec3(), Vec3(0, 0, INFINITY), 5.0f, 1.0f},
                                                         {Vec3(), Vec3(1, 0, 0), 5.0f, NAN}})
        EXPECT_THROW(flow->DrawOnFlowMap(position, direction, radius, strength, false), Base::OutOfRangeError)
            << radius;
    EXPECT_THROW(flow->RedrawFlowMap(0), Base::OutOfRangeError);
    // An area of zero is accepted here and refused only when something is drawn. The size stays
    // 16, so the map can still be compared with the copy taken earlier.
    flow->InitializeFlowMapEditorResources(16, 0);
    EXPECT_THROW(flow->DrawOnFlowMap({}, {1, 0, 0}, 5, 1, false), Base::OutOfRangeError);
    EXPECT_EQ(Map(), map);
}

// The cases share one component and run in order, so each also shows what remains of the one
// before. A missing or zero-sized map is ordinary and logs nothing, while a guid that leaves the
// folder, or parameters without their texture, log one error.
TEST_F(FlowTest, ReadsASavedMapAndOtherwiseShowsStillWater) {
    enum class Shows { Neutral, Map, Default };
    struct Case {
        const char* guid;
        bool isRead;
        Shows shows;
        int loadedArea; // -1 for no parameters
        std::size_t errors;
    };
    // An area of 0 still counts as loaded parameters, so "flat" reports 0 rather than -1, but no
    // map is read for it.
    m_Package.Write(Folder + "flat/FlowMapData.txt", R"({"AreaSize": 0})");
    m_Package.Write(Folder + "bare/FlowMapData.txt", R"({"AreaSize": 30})");
    m_Package.Write(Folder + "good/FlowMapData.txt", R"({"AreaSize": 50, "TextureSize": 4})");
    WriteTexture("good/FlowMapTexture.gz", 4, {0.75f, 0.25f, 0.5f, 1});
    for (const Case& c : {Case{"none", false, Shows::Neutral, -1, 0},
                          {"flat", false, Shows::Neutral, 0, 0},
                          {"..", false, Shows::Neutral, -1, 1},
                          {"good", true, Shows::Map, 50, 0},
                          // The map read before is gone, so the shaders fall back to still water.
                          {"bare", false, Shows::Default, 30, 1}}) {
        SCOPED_TRACE(c.guid);
        EXPECT_EQ(Await(flow->ReadFlowMap(c.guid)), c.isRead);
        EXPECT_EQ(TakeErrors().size(), c.errors);
        const Handle<Texture> shown = Shown();
        const Color first = shown ? shown->ReadPixels()[0] : Color{};
        if (c.shows == Shows::Neutral)
            EXPECT_TRUE(shown && shown->Width() == 2 && std::abs(first.r - 0.5f) < 0.01f && first.a == 1);
        else if (c.shows == Shows::Map)
            EXPECT_TRUE(shown && shown == flow->_flowMapTex2D && first == (Color{0.75f, 0.25f, 0.5f, 1}));
        else
            EXPECT_FALSE(shown);
        const auto loaded = flow->GetFlowMapDataFromFile();
        EXPECT_EQ(loaded ? loaded->AreaSize : -1, c.loadedArea);
    }

    // The last case dropped the map, so it is read again before the editing checks.
    EXPECT_TRUE(Await(flow->ReadFlowMap("good")));
    EXPECT_EQ(flow->_flowMapTex2D->sampling.filter, TextureFilter::Bilinear);
    EXPECT_EQ(flow->_flowMapTex2D->sampling.wrap, TextureWrap::Clamp);
    EXPECT_EQ(ShaderGlobals().GetFloat("Oc_FlowMapAreaSize"), 50);
    // Opening the editor takes over the map that was read and lets go of its texture. The saved
    // map has one colour throughout, so any texel of the larger target has to show it, whatever
    // the scaling from 4 to 8 texels does.
    flow->InitializeFlowMapEditorResources(8, 80);
    EXPECT_FALSE(flow->_flowMapTex2D);
    EXPECT_EQ(Map()[10], (Color{0.75f, 0.25f, 0.5f, 1}));
    // The editor's parameters and those of the file are kept apart: the new area of 80 m doesn't
    // overwrite the 50 m that were read.
    EXPECT_EQ(flow->CurrentFlowMapData()->AreaSize, 80);
    EXPECT_EQ(flow->GetFlowMapDataFromFile()->AreaSize, 50);
}

TEST_F(FlowTest, SavesItsParametersAndClearsItsFilesOnly) {
    // Without a data folder nothing is written.
    flow->SaveFlowMap(70, "g");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("data folder")));
    EXPECT_FALSE(Base::FolderExists(m_Package / "streaming-assets/WaterSystemData"));

    // Writing these also creates the data folder, so the next save goes through. The second file
    // lies directly in the maps folder, where an empty guid would lead, and must survive the
    // clearing below.
    m_Package.Write(Folder + "g/FlowMapTexture.gz", "old");
    m_Package.Write(Folder + "FlowMapData.txt", "{}");
    flow->SaveFlowMap(70, "g");
    const std::string saved = m_Package / (Folder + "g/FlowMapData.txt");
    EXPECT_EQ(Base::Json::Parse(Base::ReadAllText(saved)).At("AreaSize").AsInt32(), 70);

    flow->InitializeFlowMapEditorResources(16, 90);
    flow->DrawOnFlowMap({}, {1, 0, 0}, 20, 10, false);
    // An open map's own area of 90 wins over the argument of 70, which counted above while no map
    // was open.
    flow->SaveFlowMap(70, "g");
    const Base::Json json = Base::Json::Parse(Base::ReadAllText(saved));
    EXPECT_EQ(json.At("AreaSize").AsInt32(), 90);
    EXPECT_EQ(json.At("TextureSize").AsInt32(), 16);

    for (const char* guid : {"..", ""})
        flow->ClearFlowMap(guid);
    EXPECT_EQ(TakeErrors().size(), 2u);
    EXPECT_TRUE(Base::FileExists(m_Package / (Folder + "FlowMapData.txt")));
    EXPECT_TRUE(Base::FileExists(saved));
    flow->ClearFlowMap("g");
    EXPECT_FALSE(Base::FileExists(saved));
    EXPECT_FALSE(Base::FileExists(m_Package / (Folder + "g/FlowMapTexture.gz")));
    // Clearing also resets the open map to still water, but leaves it open and bound to the
    // shaders.
    EXPECT_EQ(Map(), std::vector<Color>(16 * 16, Still));
    EXPECT_TRUE(Shown() == flow->_flowmapRT.rt);
}

// Growing from 32 to 64 texels over the same area has to copy texels without blending, while a new
// area has to shrink the paint so that it stays at the same place in the world.
TEST_F(FlowTest, AResizedMapKeepsItsPaintAndARedrawKeepsItInPlace) {
    flow->InitializeFlowMapEditorResources(32, 100);
    flow->DrawOnFlowMap({10, 0, 0}, {1, 0, 0}, 20, 60, false);
    const std::vector<Color> small = Map();
    flow->InitializeFlowMapEditorResources(64, 100);
    EXPECT_EQ(flow->_flowmapRT.rt->Width(), 64);
    EXPECT_EQ(flow->_flowmapRT.rt->sampling.filter, TextureFilter::Point);
    const std::vector<Color> large = Map();
    int differ = 0;
    // Each old texel becomes a block of two by two. For i = 200, row 3 and column 8 of the large
    // map, the source is row 1 and column 4, which is index 36 of the small one.
    for (int i = 0; i < 64 * 64; ++i)
        differ += large[i] != small[(i / 64 / 2) * 32 + i % 64 / 2];
    EXPECT_EQ(differ, 0);

    const auto painted = [](const std::vector<Color>& map) {
        return std::ranges::count_if(map, [](Color c) { return c != Still; });
    };
    const auto before = static_cast<double>(painted(large));
    flow->RedrawFlowMap(200);
    // Going from 100 to 200 m gives a scale of 200 / 100 = 2. The paint then spans half as many
    // texels along each axis, hence about a quarter of the count below.
    EXPECT_EQ(flow->BrushMaterial()->GetFloat("_UvScale"), 2);
    EXPECT_EQ(flow->CurrentFlowMapData()->AreaSize, 200);
    const std::vector<Color> redrawn = Map();
    EXPECT_NEAR(painted(redrawn) / before, 0.25, 0.05);
    // The brush reached 20 m, and the extra metre leaves room for the coarser texels. Measuring
    // around (10, 0) in the new area proves that the paint didn't move.
    ForEachTexel(64, 200, {10, 0}, [&](int i, float distance) {
        if (distance > 21)
            EXPECT_EQ(redrawn[i], Still) << i;
    });
}

TEST_F(FlowTest, ReleasingFreesEverythingAndUnbindsThePooledMap) {
    std::vector<std::int64_t> alive;
    // The second round repeats the first exactly, so objects made once and kept are in both counts
    // and only a leak makes the second larger.
    for (int round = 0; round < 2; ++round) {
        flow->SetEnabled(true);
        flow->InitializeFlowMapEditorResources(32, 100);
        flow->DrawOnFlowMap({}, {1, 0, 0}, 20, 60, false);
        // A missing map logs an error here because the whole data folder is absent. With the
        // folder in place the same guid is quiet.
        EXPECT_EQ(Await(flow->ReadFlowMap("none")), false);
        EXPECT_EQ(TakeErrors().size(), 1u); // There is no data folder.
        (void)Map();
        flow->SetEnabled(false);
        EXPECT_FALSE(flow->_flowmapRT.Get());
        EXPECT_FALSE(flow->BrushMaterial());
        EXPECT_FALSE(Shown());
        // The pool hands the map on with the sampling of a new target.
        const Handle<RenderTarget> first = RenderTargetPool::Take(flow->_flowmapRT.descriptor);
        // Takes two targets with the same descriptor and accepts either as the former map, so the
        // check doesn't depend on the order in which the pool hands them out. Both go back before
        // objects are counted.
        const Handle<RenderTarget> second = RenderTargetPool::Take(flow->_flowmapRT.descriptor);
        EXPECT_TRUE(first == flow->_flowmapRT.rt || second == flow->_flowmapRT.rt);
        EXPECT_EQ(flow->_flowmapRT.rt->sampling.filter, TextureFilter::Bilinear);
        RenderTargetPool::Return(first);
        RenderTargetPool::Return(second);
        Step(70);
        Gpu::Finish();
        alive.push_back(Gpu::GetStatistics().objectsAlive);
    }
    EXPECT_LE(alive[1], alive[0]);
}

TEST_F(FlowTest, TheWaterDriftsOnlyWhereTheMapFlows) {
    Place<Camera>({0, 6, 0}, {25, 0, 0});
    water->FFT_SimulationSize = FFT_GPU::SizeSetting::Size_32;
    water->isBakingFFT = true;
    water->WindSpeed = 6;
    Step(10);
    // Stopping time after ten steps makes later frames comparable with the first one, so that a
    // difference comes from the flow map rather than from moving waves.
    water->TimeScale = 0;
    Step();
    const std::vector<Color> plain = DrawFrame();
    // Counts pixels whose colour moved by more than 0.02. A still map may change fewer than one in
    // a hundred, a flowing one has to change more than one in eight.
    const auto differing = [&](const std::vector<Color>& picture) {
        int count = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            count += glm::distance(plain[i].ToVector(), picture[i].ToVector()) > 0.02f;
        return count;
    };
    // The foam of each wave step fades what the last left, so frames differ a little anyway.
    flow->InitializeFlowMapEditorResources(8, 400);
    EXPECT_LT(differing(DrawFrame()), Side * Side / 100);
    // The radius covers the whole map, whose corners are about 283 m from the centre of its 400 m
    // square.
    flow->DrawOnFlowMap({}, {1, 0, 1}, 1000, 3000, false);
    const std::vector<Color> drifting = DrawFrame();
    EXPECT_GT(differing(drifting), Side * Side / 8);
    Testing::KeepPicture(drifting, Side, Side, "water-flow");
    Gpu::Finish();
}

// Adds the simulation to the same water object. AddMaterialsToWaterRendering gives the component
// its material, so it has to run before the first step, and again after a release.
struct FluidsTest : FlowTest {
    FluidsTest() {
        camera = Place<Camera>({0, 10, 0}, {45, 0, 0});
        fluids = water->Owner()->AddComponent<Oc_FluidsSimulation2D>();
        fluids->WaterInstance = water;
        fluids->AddMaterialsToWaterRendering(water->GetWaterRenderingMaterials());
    }

    /// A prebaked state that flows along +x with some foam, everywhere.
    void WritePrebaked(const std::string& guid, Color state = {1, 0.5f, 0.25f, 1}) const {
        WriteTexture(guid + "/PrebakedFluidsSim.gz", 8, state);
    }

    // Runs one simulation step around the camera. The guid is the folder the depth is looked up
    // in; the prebaked state has to be read separately beforehand.
    void Render(int resolution = 16, int area = 40, float flowSpeed = 2) {
        fluids->RenderFluids(camera, {}, area, resolution, flowSpeed, 1, "g");
    }

    static float Global(std::string_view name) { return ShaderGlobals().GetFloat(name); }
    static Vec4 GlobalVector(std::string_view name) { return ShaderGlobals().GetVector(name); }

    static bool IsFinite(const std::vector<Color>& pixels) {
        return std::ranges::all_of(pixels, [](Color c) {
            return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
        });
    }

    Handle<Camera> camera;
    Handle<Oc_FluidsSimulation2D> fluids;
};

// Follows forty steps through the seeded phase and beyond it. The first ten take the flow from the
// prebaked state, and the later ones have to carry it on without blowing up.
TEST_F(FluidsTest, SeedsFromThePrebakedStateForExactlyTenStepsAndStaysFinite) {
    WritePrebaked("g");
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_FluidsPrebaked") == fluids->prebakedFluidsTex2D);
    std::int64_t made = 0;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        Render();
        EXPECT_EQ(Global("Oc_FluidsRequiredReadPrebakedSim"), step < 10 ? 1 : 0);
        // Steady steps make no GL objects.
        if (step == 20)
            made = Gpu::GetStatistics().objectsMade;
        // The pixel reads below happen at steps 0, 9 and 39, outside the span from 20 to 38, so
        // they can't disturb this count.
        if (step == 38)
            EXPECT_EQ(Gpu::GetStatistics().objectsMade, made);
        // The pair of each square swaps roles in every step.
        const auto* near = fluids->GetFluidsData(step % 2 == 0 ? 3 : 2);
        EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_Fluids_Lod0") == near->DataRT.rt);
        EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_FluidsFoam_Lod1") ==
                    fluids->GetFluidsData(step % 2 == 0 ? 1 : 0)->FoamRT.rt);
        if (step == 0 || step == 9 || step == 39) {
            const std::vector<Color> data = near->DataRT.rt->ReadPixels();
            const std::vector<Color> foam = near->FoamRT.rt->ReadPixels();
            ASSERT_TRUE(IsFinite(data));
            // Seeded, the water flows along +x as prebaked; on its own the current slowly settles.
            const Color middle = data[8 * 16 + 8];
            // After the seeding red may lie anywhere from 0.90 to 1.00. Green stays at half of
            // red, as in the prebaked colour, so the flow may slow down but not turn.
            EXPECT_NEAR(middle.r, step < 10 ? 1 : 0.95f, step < 10 ? 0.01f : 0.05f);
            EXPECT_NEAR(middle.g, middle.r / 2, 0.01f);
            EXPECT_EQ(middle.a, 1);
            // The foam target is R8 and holds steps of 1 / 255, about 0.004, so it can match the
            // blue channel only within a tolerance.
            EXPECT_NEAR(foam[8 * 16 + 8].r, middle.b, 0.01f);
            EXPECT_TRUE(std::ranges::all_of(foam, [](Color c) { return c.r >= 0 && c.r <= 1; }));
        }
    }
    EXPECT_EQ(fluids->FrameNumber(), 40);
    EXPECT_EQ(Global("Oc_FluidsVelocityAreaScale"), 1);
    EXPECT_EQ(Global("Oc_FluidsMapAreaSize_lod0"), 40);
    EXPECT_EQ(Global("Oc_FluidsMapAreaSize_lod1"), 120);
    EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_FluidsFoamTex"));
    Gpu::Finish();
}

TEST_F(FluidsTest, TheNearSquareTakesItsEdgesFromTheFarOne) {
    WritePrebaked("g");
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    for (int step = 0; step < 15; ++step)
        Render();
    // What comes into view on the near square's leading edge is still flowing, as in the far square.
    camera->GetTransform().SetPosition({12, 10, 0});
    Render();
    const std::vector<Color> near = ShaderGlobals().GetTexture("Oc_Fluids_Lod0")->ReadPixels();
    // Column 15 is the leading edge. The two rows at each end are left out, as they also touch the
    // square's other edges.
    for (int row = 2; row < 14; ++row)
        EXPECT_GT(near[row * 16 + 15].r, 0.8f) << row;
    EXPECT_TRUE(fluids->FluidsMaterial()->HasKeyword("CAN_USE_NEXT_LOD"));
}

TEST_F(FluidsTest, TheSquaresFollowTheCameraAndStartStill) {
    WritePrebaked("g");
    // The second round starts after Release and has to behave like the first, including a zero
    // offset in its first step.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
        const auto material = fluids->FluidsMaterial();
        camera->GetTransform().SetPosition({5, 10, 3});
        camera->GetTransform().SetEulerAngles({45, 0, 0});
        Render(16, 40);
        // The near square lies ahead of where the bottom of the view meets the water, a texel off.
        const Ray ray = camera->ViewportRay({0.5f, 0});
        // Follows the ray down to height 0, then goes on by half of the 40 m area along the view.
        const Vec3 ahead =
            ray.PointAt(-ray.origin.y / ray.direction.y) + camera->GetTransform().Forward() * 20.0f;
        const Vec4 first = GlobalVector("Oc_FluidsMapWorldPosition_lod0");
        // The distance itself has to be 2.5 m, 40 / 16, not merely less than that.
        EXPECT_NEAR(glm::distance(Vec3(first), ahead), 40 / 16.0f, 1e-4f);
        EXPECT_EQ(material->GetVector("_CurrentPositionOffset"), Vec4(0));
        camera->GetTransform().SetPosition({15, 10, 3});
        Render(16, 40);
        // The offset is the square's movement as a fraction of its area, so a shift of 10 m along
        // x would give 0.25.
        EXPECT_EQ(material->GetVector("_CurrentPositionOffset"),
                  (GlobalVector("Oc_FluidsMapWorldPosition_lod0") - first) / 40.0f);

        // Looking up, the view never meets the water, so the squares stay around the camera.
        camera->GetTransform().SetEulerAngles({-30, 0, 0});
        Render(16, 40);
        const Vec4 far = GlobalVector("Oc_FluidsMapWorldPosition_lod1");
        // The far square is three times as wide at the same resolution, so its texel is 7.5 m.
        EXPECT_NEAR(glm::distance(Vec2(far.x, far.z), Vec2(15, 3)), 3 * 40 / 16.0f, 1e-4f);
        EXPECT_EQ(far.y, 10);

        fluids->Release();
        EXPECT_FALSE(fluids->FluidsMaterial());
        EXPECT_FALSE(ShaderGlobals().GetTexture("Oc_Fluids_Lod0"));
        EXPECT_EQ(Global("Oc_FluidsMapAreaSize_lod0"), 0);
        fluids->AddMaterialsToWaterRendering(water->GetWaterRenderingMaterials());
    }
}

TEST_F(FluidsTest, ANewResolutionRemakesEveryTargetAndSeedsAgain) {
    WritePrebaked("g");
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    for (int step = 0; step < 12; ++step)
        Render(16);
    EXPECT_EQ(Global("Oc_FluidsRequiredReadPrebakedSim"), 0);
    // Twelve steps have already ended the seeding, so the flag going back to 1 and the frame
    // number to 1 can only come from the new resolution.
    Render(32);
    EXPECT_EQ(Global("Oc_FluidsRequiredReadPrebakedSim"), 1);
    EXPECT_EQ(fluids->FrameNumber(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fluids->GetFluidsData(i)->DataRT.Get()->Width(), 32);
        EXPECT_EQ(fluids->GetFluidsData(i)->DataRT.rt->Format(), TextureFormat::Rgba32F);
        EXPECT_EQ(fluids->GetFluidsData(i)->FoamRT.Get()->Height(), 32);
        EXPECT_EQ(fluids->GetFluidsData(i)->FoamRT.rt->Format(), TextureFormat::R8);
    }
    EXPECT_THROW(Render(0), Base::OutOfRangeError);
    EXPECT_THROW(Render(16, 0), Base::OutOfRangeError);
}

TEST_F(FluidsTest, WithoutAReadablePrebakedStateNothingRuns) {
    WriteFile("broken/PrebakedFluidsSim.gz", Base::GzipCompress(Base::Bytes{1, 2, 3}));
    WriteFile("garbage/PrebakedFluidsSim.gz", Base::Bytes{1, 2, 3});
    // The guids stand for no file, gzip around bytes that are no texture, bytes that are no gzip,
    // and a path out of the folder. All four reads return false, but only three errors are logged.
    for (const char* guid : {"none", "broken", "garbage", ".."}) {
        SCOPED_TRACE(guid);
        EXPECT_FALSE(Await(fluids->ReadPrebakedSimulation(guid)));
        EXPECT_FALSE(fluids->prebakedFluidsTex2D);
    }
    EXPECT_EQ(TakeErrors().size(), 3u);
    Render();
    EXPECT_FALSE(fluids->GetFluidsData(0));
    EXPECT_EQ(fluids->FrameNumber(), 0);
    EXPECT_THROW(fluids->SavePrebakedSimulation("g"), Base::InvalidOperationError);

    // Nor does anything run without the material.
    WritePrebaked("g");
    // This component never gets AddMaterialsToWaterRendering. Its read works all the same, but
    // rendering and prebaking return without making any target.
    const auto idle = Place<Oc_FluidsSimulation2D>();
    EXPECT_TRUE(Await(idle->ReadPrebakedSimulation("g")));
    idle->RenderFluids(camera, {}, 40, 16, 1, 1, "g");
    idle->PrebakeSimulation({}, 40, 16, 1, 1, "g");
    EXPECT_FALSE(idle->GetFluidsData(0));
}

TEST_F(FluidsTest, ReadsTheDepthOnceAndKeepsLandDry) {
    WritePrebaked("g");
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    Render(16, 20);
    EXPECT_TRUE(fluids->IsDepthTextureInitialized());
    Step(3);
    EXPECT_EQ(Global("Oc_FluidsDepthOrthoSize"), 0); // There are no depth parameters, and no second try.

    // A depth map of the near square: its western half is land a metre above the water, the rest 20 metres
    // deep.
    const Vec4 center = GlobalVector("Oc_FluidsMapWorldPosition_lod0");
    m_Package.Write(
        Folder + "g/Oc_FluidsDepthData.txt",
        fmt::format(R"({{"OtrhograpicSize": 40, "PositionX": {}, "PositionY": 20, "PositionZ": {}}})",
                    center.x, center.z));
    std::vector<Color> depths(16 * 16);
    // Depth 0 lies 2 m above the stored height of 20 and the range is 102 m, so 21 / 102 means 22
    // - 21 = 1 m above the water and 42 / 102 means 20 m below it.
    for (int i = 0; i < 16 * 16; ++i)
        depths[i] = {i % 16 < 8 ? 21 / 102.0f : 42 / 102.0f, 0, 0, 1};
    WriteTexture("g/Oc_FluidsDepthTexture.gz", 16, depths, TextureFormat::R32F);
    // The files exist now, but the one attempt is used up. The next attempt comes only after
    // SaveOrthoDepth clears the flag.
    Render(16, 20);
    Step(3);
    EXPECT_EQ(Global("Oc_FluidsDepthOrthoSize"), 0);
    fluids->SaveOrthoDepth("g", {}, 40, 4096);
    EXPECT_FALSE(fluids->IsDepthTextureInitialized());
    Render(16, 20);
    StepUntil([] { return static_cast<bool>(ShaderGlobals().GetTexture("Oc_FluidsDepthTex")); });
    EXPECT_EQ(Global("Oc_FluidsDepthOrthoSize"), 40);
    EXPECT_EQ(GlobalVector("Oc_FluidsDepth_Near_Far_Dist"), Vec4(-2, 100, 102, 0));
    EXPECT_EQ(GlobalVector("Oc_FluidsDepthPos"), Vec4(center.x, 20, center.z, 0));
    const Handle<Texture> depth = fluids->depth_tex;
    // A new resolution seeds the squares again, now with the bottom known.
    for (int step = 0; step < 12; ++step)
        Render(32, 20);
    EXPECT_TRUE(fluids->depth_tex == depth);

    const std::vector<Color> data = ShaderGlobals().GetTexture("Oc_Fluids_Lod0")->ReadPixels();
    const float x = GlobalVector("Oc_FluidsMapWorldPosition_lod0").x;
    int land = 0, open = 0;
    for (int column = 0; column < 32; ++column) {
        // The texel centre's x relative to the shore, which runs through the centre of the depth
        // map. If the square hasn't moved, column 0 is at 0.5 / 32 * 20 - 10 = -9.69 m.
        const float place = x + (column + 0.5f) / 32 * 20 - 10 - center.x;
        const Color texel = data[16 * 32 + column];
        // The metre on either side of the shore is skipped, since a texel there can mix land and
        // water. The counters make sure that both sides were really looked at.
        if (place < -1 && ++land) {
            EXPECT_EQ(texel.a, 0) << place;
            EXPECT_EQ(texel.r, 0) << place;
        } else if (place > 1 && ++open) {
            EXPECT_EQ(texel.a, 1) << place;
            EXPECT_GT(texel.r, 0.5f) << place;
        }
    }
    EXPECT_GT(land, 5);
    EXPECT_GT(open, 5);
    Gpu::Finish();
}

TEST_F(FluidsTest, APrebakeEndsInAStateThatReadsBack) {
    // An even number of steps matters below: the thirtieth writes to index 2 of the near pair,
    // which is where the result is expected.
    for (int step = 0; step < 30; ++step)
        fluids->PrebakeSimulation({4, 0, 2}, 40, 16, 1, 1, "g");
    EXPECT_EQ(TakeErrors().size(), 1u); // The depth has no data folder to come from.
    EXPECT_TRUE(ShaderGlobals().HasKeyword("Oc_FLUIDS_PREBAKE_SIM"));
    EXPECT_EQ(GlobalVector("Oc_FluidsMapAreaSize_lod1").x, 160);
    const Vec4 far = GlobalVector("Oc_FluidsMapWorldPosition_lod1");
    const Vec4 near = GlobalVector("Oc_FluidsMapWorldPosition_lod0");
    // Prebaking makes the far square four times as wide, 160 m against 40, and its position scales
    // by the same factor.
    EXPECT_EQ(far, near * 4.0f);
    EXPECT_TRUE(fluids->prebakedFluidsRT == fluids->GetFluidsData(2)->DataRT.rt);
    EXPECT_TRUE(ShaderGlobals().GetTexture("Oc_Fluids_Lod0") == fluids->prebakedFluidsRT);

    // The stored form is what the save pass makes of the last step.
    const auto converted = Create<RenderTarget>(16, 16, TextureFormat::Rgba16F);
    // Has to happen before SavePrebakedSimulation, which ends the run and sets the frame number
    // back to 0.
    Draw::Blit(fluids->prebakedFluidsRT, converted, *fluids->FluidsMaterial(), 1);
    WriteFile("baked/PrebakedFluidsSim.gz",
              Base::GzipCompress(EncodeRawTexture(*converted, TextureFormat::Rgba16F)));
    fluids->SavePrebakedSimulation("g");
    EXPECT_FALSE(ShaderGlobals().HasKeyword("Oc_FLUIDS_PREBAKE_SIM"));
    EXPECT_EQ(fluids->FrameNumber(), 0);
    EXPECT_TRUE(Await(fluids->ReadPrebakedSimulation("baked")));
    EXPECT_TRUE(IsFinite(fluids->prebakedFluidsTex2D->ReadPixels()));
    Gpu::Finish();
}

// Starts a second read of each kind before the first has finished. Whichever ends last, one
// texture has to remain per kind, and it has to be the one the shaders see.
TEST_F(FluidsTest, ReadsThatOverlapKeepOneTextureEach) {
    const auto textures = [] {
        Step();
        return std::ranges::count_if(FindObjects<Texture>(), [](const Handle<Texture>& texture) {
            return !texture.As<RenderTarget>();
        });
    };
    WritePrebaked("g");
    m_Package.Write(Folder + "g/FlowMapData.txt", R"({"AreaSize": 50, "TextureSize": 4})");
    WriteTexture("g/FlowMapTexture.gz", 4, Still);
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    Render(); // Without depth parameters yet.
    Step(3);
    const auto before = textures();

    // Two depth loads at once: the editing side asks for the depth again before the first has read it.
    m_Package.Write(Folder + "g/Oc_FluidsDepthData.txt", R"({"OtrhograpicSize": 40})");
    WriteTexture("g/Oc_FluidsDepthTexture.gz", 4, Color{0.5f, 0, 0, 1});
    // Each save clears the depth flag, so each following step starts a load of its own.
    fluids->SaveOrthoDepth("g", {}, 40, 128);
    Render();
    fluids->SaveOrthoDepth("g", {}, 40, 128);
    Render();
    // Both arrays are filled before anything is awaited, which is what makes the reads overlap.
    const std::array flows{flow->ReadFlowMap("g"), flow->ReadFlowMap("g")};
    const std::array states{fluids->ReadPrebakedSimulation("g"), fluids->ReadPrebakedSimulation("g")};
    for (const Task<bool>& read : {flows[0], flows[1], states[0], states[1]})
        EXPECT_TRUE(Await(read));
    StepUntil([] { return static_cast<bool>(ShaderGlobals().GetTexture("Oc_FluidsDepthTex")); });
    // The later depth load cannot be awaited; give it time to end.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    StepUntil([&] { return std::chrono::steady_clock::now() > end; });

    EXPECT_EQ(textures(), before + 2); // The flow map and the depth map; the prebaked state was replaced.
    EXPECT_TRUE(Shown() && Shown() == flow->_flowMapTex2D);
    EXPECT_TRUE(fluids->prebakedFluidsTex2D &&
                ShaderGlobals().GetTexture("Oc_FluidsPrebaked") == fluids->prebakedFluidsTex2D);
    EXPECT_TRUE(fluids->depth_tex && ShaderGlobals().GetTexture("Oc_FluidsDepthTex") == fluids->depth_tex);
}

TEST_F(FluidsTest, DisablingReleasesEverythingItMade) {
    WritePrebaked("g");
    // The first rounds compile the shader's variants.
    std::vector<std::int64_t> alive;
    for (int round = 0; round < 3; ++round) {
        fluids->SetEnabled(true);
        fluids->AddMaterialsToWaterRendering(water->GetWaterRenderingMaterials());
        ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
        for (int step = 0; step < 3; ++step)
            Render();
        fluids->SetEnabled(false);
        EXPECT_FALSE(fluids->prebakedFluidsTex2D);
        // The data entry itself outlives disabling; only its render target is gone.
        EXPECT_FALSE(fluids->GetFluidsData(0)->DataRT.Get());
        Step(70);
        Gpu::Finish();
        alive.push_back(Gpu::GetStatistics().objectsAlive);
    }
    EXPECT_LE(alive[2], alive[1]);
}

TEST_F(FluidsTest, TheWaterShowsTheFoamThatDrifts) {
    camera->GetTransform().SetPosition({0, 6, 0});
    camera->GetTransform().SetEulerAngles({25, 0, 0});
    water->FFT_SimulationSize = FFT_GPU::SizeSetting::Size_32;
    water->WindSpeed = 6;
    Step(3);
    // Averages red + green + blue per pixel, so the margin of 0.1 used at the end is about 0.03
    // per channel.
    const auto brightness = [](const std::vector<Color>& picture) {
        double sum = 0;
        for (std::size_t i = 0; i < picture.size() / 2; ++i) // The lower half, which the squares cover.
            sum += picture[i].r + picture[i].g + picture[i].b;
        return sum / static_cast<double>(picture.size() / 2);
    };
    const double plain = brightness(DrawFrame());
    WritePrebaked("g", {1, 0.5f, 0.8f, 1});
    ASSERT_TRUE(Await(fluids->ReadPrebakedSimulation("g")));
    EXPECT_EQ(TakeErrors().size(), 0u);
    double foamy = 0;
    // Each pass overwrites foamy, so the comparison uses the twelfth frame, two steps after the
    // seeding has ended.
    for (int frame = 0; frame < 12; ++frame) {
        Render(64, 40);
        const std::vector<Color> picture = DrawFrame();
        foamy = brightness(picture);
        Testing::KeepPicture(picture, Side, Side, "water-fluids");
    }
    TakeErrors(); // The depth has no parameters.
    EXPECT_GT(foamy, plain + 0.1);
    Gpu::Finish();
}

} // namespace
