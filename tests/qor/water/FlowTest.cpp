#include "base/Error.h"
#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/GraphicsFiles.h"
#include "qor/water/Module.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/flow/Oc_FlowMap.h"
#include "support/GraphicsTest.h"

using namespace Engine;
using namespace Ocq;

namespace {

constexpr Color Still{0.5f, 0.5f, 0.5f, 0.5f};
const std::string Folder = "streaming-assets/WaterSystemData/FlowMaps/";

struct FlowTest : Testing::GraphicsTest {
    FlowTest() {
        Ocq::RegisterModule();
        water = Place<WaterSystem>();
        flow = water->Owner()->AddComponent<Oc_FlowMap>();
        flow->WaterInstance = water;
    }

    void WriteTexture(const std::string& name, int side, Color color) const {
        const auto texture = Create<Texture>(side, side, TextureFormat::Rgba16F);
        texture->SetPixels(std::vector<Color>(side * side, color));
        const Base::Bytes file = Base::GzipCompress(EncodeRawTexture(*texture, TextureFormat::Rgba16F));
        m_Package.Write(Folder + name, {reinterpret_cast<const char*>(file.data()), file.size()});
        DestroyNow(texture);
    }

    std::vector<Color> Map() const { return flow->_flowmapRT.Get()->ReadPixels(); }

    static Handle<Texture> Shown() { return ShaderGlobals().GetTexture("Oc_FlowMapTex"); }

    Handle<WaterSystem> water;
    Handle<Oc_FlowMap> flow;
};

// Texels of a map of `side` texels over `area` metres, by their distance from a point, in metres.
template <class Visit>
void ForEachTexel(int side, float area, Vec2 point, Visit visit) {
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            visit(y * side + x, glm::distance((Vec2(x, y) + 0.5f) / float(side) * area - area / 2, point));
}

TEST_F(FlowTest, ABrushStrokeChangesOnlyItsDisc) {
    flow->InitializeFlowMapEditorResources(64, 100);
    EXPECT_EQ(flow->_flowmapRT.rt->sampling.filter, TextureFilter::Point);
    EXPECT_TRUE(Shown() == flow->_flowmapRT.rt);
    flow->DrawOnFlowMap({20, 0, -10}, {1, 0, -0.5f}, 10, 60, false);
    std::vector<Color> map = Map();
    int inside = 0, outsideChanged = 0, insideWrong = 0;
    ForEachTexel(64, 100, {20, -10}, [&](int i, float distance) {
        if (distance > 10)
            outsideChanged += map[i] != Still;
        else if (distance < 5 && ++inside)
            insideWrong += !(map[i].r > 0.9f && map[i].g < 0.3f && map[i].b == 0.5f && map[i].a == 0.5f);
    });
    EXPECT_GT(inside, 25);
    EXPECT_EQ(outsideChanged, 0);
    EXPECT_EQ(insideWrong, 0);

    // A direction too short to have one paints nothing.
    flow->DrawOnFlowMap({20, 0, -10}, {0.0005f, 0, 0}, 10, 60, false);
    EXPECT_EQ(flow->BrushMaterial()->GetVector("_Direction"), Vec4(0));
    EXPECT_EQ(Map(), map);

    flow->DrawOnFlowMap({20, 0, -10}, {}, 10, 60, true);
    map = Map();
    ForEachTexel(64, 100, {20, -10}, [&](int i, float distance) {
        if (distance < 5)
            EXPECT_EQ(map[i], Still);
    });
    Gpu::Finish();
}

TEST_F(FlowTest, EditingNeedsAnEditableMapAndARealBrush) {
    m_Package.Write(Folder + "g/FlowMapData.txt", R"({"AreaSize": 50, "TextureSize": 4})");
    WriteTexture("g/FlowMapTexture.gz", 4, {1, 0.5f, 0.5f, 1});
    EXPECT_TRUE(Await(flow->ReadFlowMap("g")));
    EXPECT_THROW(flow->DrawOnFlowMap({}, {1, 0, 0}, 5, 1, false), Base::InvalidOperationError);
    EXPECT_THROW(flow->RedrawFlowMap(100), Base::InvalidOperationError);
    EXPECT_THROW(flow->ClearFlowMap("g"), Base::InvalidOperationError);
    EXPECT_TRUE(Base::FileExists(m_Package / (Folder + "g/FlowMapTexture.gz")));

    flow->InitializeFlowMapEditorResources(16, 50);
    const std::vector<Color> map = Map();
    for (float radius : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_THROW(flow->DrawOnFlowMap({}, {1, 0, 0}, radius, 1, false), Base::OutOfRangeError) << radius;
    EXPECT_THROW(flow->RedrawFlowMap(0), Base::OutOfRangeError);
    flow->InitializeFlowMapEditorResources(16, 0);
    EXPECT_THROW(flow->DrawOnFlowMap({}, {1, 0, 0}, 5, 1, false), Base::OutOfRangeError);
    EXPECT_EQ(Map(), map);
}

TEST_F(FlowTest, ReadsASavedMapAndOtherwiseShowsStillWater) {
    enum class Shows { Neutral, Map, Default };
    struct Case {
        const char* guid;
        bool isRead;
        Shows shows;
        int loadedArea; // -1 for no parameters
        std::size_t errors;
    };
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

    EXPECT_TRUE(Await(flow->ReadFlowMap("good")));
    EXPECT_EQ(flow->_flowMapTex2D->sampling.filter, TextureFilter::Bilinear);
    EXPECT_EQ(flow->_flowMapTex2D->sampling.wrap, TextureWrap::Clamp);
    EXPECT_EQ(ShaderGlobals().GetFloat("Oc_FlowMapAreaSize"), 50);
    flow->InitializeFlowMapEditorResources(8, 80);
    EXPECT_FALSE(flow->_flowMapTex2D);
    EXPECT_EQ(Map()[10], (Color{0.75f, 0.25f, 0.5f, 1}));
    EXPECT_EQ(flow->CurrentFlowMapData()->AreaSize, 80);
    EXPECT_EQ(flow->GetFlowMapDataFromFile()->AreaSize, 50);
}

TEST_F(FlowTest, SavesItsParametersAndClearsItsFilesOnly) {
    // Without a data folder nothing is written.
    flow->SaveFlowMap(70, "g");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("data folder")));
    EXPECT_FALSE(Base::FolderExists(m_Package / "streaming-assets/WaterSystemData"));

    m_Package.Write(Folder + "g/FlowMapTexture.gz", "old");
    m_Package.Write(Folder + "FlowMapData.txt", "{}");
    flow->SaveFlowMap(70, "g");
    const std::string saved = m_Package / (Folder + "g/FlowMapData.txt");
    EXPECT_EQ(Base::Json::Parse(Base::ReadAllText(saved)).At("AreaSize").AsInt32(), 70);

    flow->InitializeFlowMapEditorResources(16, 90);
    flow->DrawOnFlowMap({}, {1, 0, 0}, 20, 10, false);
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
    EXPECT_EQ(Map(), std::vector<Color>(16 * 16, Still));
    EXPECT_TRUE(Shown() == flow->_flowmapRT.rt);
}

TEST_F(FlowTest, AResizedMapKeepsItsPaintAndARedrawKeepsItInPlace) {
    flow->InitializeFlowMapEditorResources(32, 100);
    flow->DrawOnFlowMap({10, 0, 0}, {1, 0, 0}, 20, 60, false);
    const std::vector<Color> small = Map();
    flow->InitializeFlowMapEditorResources(64, 100);
    EXPECT_EQ(flow->_flowmapRT.rt->Width(), 64);
    EXPECT_EQ(flow->_flowmapRT.rt->sampling.filter, TextureFilter::Point);
    const std::vector<Color> large = Map();
    int differ = 0;
    for (int i = 0; i < 64 * 64; ++i)
        differ += large[i] != small[(i / 64 / 2) * 32 + i % 64 / 2];
    EXPECT_EQ(differ, 0);

    const auto painted = [](const std::vector<Color>& map) {
        return std::ranges::count_if(map, [](Color c) { return c != Still; });
    };
    const auto before = static_cast<double>(painted(large));
    flow->RedrawFlowMap(200);
    EXPECT_EQ(flow->BrushMaterial()->GetFloat("_UvScale"), 2);
    EXPECT_EQ(flow->CurrentFlowMapData()->AreaSize, 200);
    const std::vector<Color> redrawn = Map();
    EXPECT_NEAR(painted(redrawn) / before, 0.25, 0.05);
    ForEachTexel(64, 200, {10, 0}, [&](int i, float distance) {
        if (distance > 21)
            EXPECT_EQ(redrawn[i], Still) << i;
    });
}

TEST_F(FlowTest, ReleasingFreesEverythingAndUnbindsThePooledMap) {
    std::vector<std::int64_t> alive;
    for (int round = 0; round < 2; ++round) {
        flow->SetEnabled(true);
        flow->InitializeFlowMapEditorResources(32, 100);
        flow->DrawOnFlowMap({}, {1, 0, 0}, 20, 60, false);
        EXPECT_EQ(Await(flow->ReadFlowMap("none")), false);
        EXPECT_EQ(TakeErrors().size(), 1u); // There is no data folder.
        (void)Map();
        flow->SetEnabled(false);
        EXPECT_FALSE(flow->_flowmapRT.Get());
        EXPECT_FALSE(flow->BrushMaterial());
        EXPECT_FALSE(Shown());
        // The pool hands the map on with the sampling of a new target.
        const Handle<RenderTarget> first = RenderTargetPool::Take(flow->_flowmapRT.descriptor);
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
    water->TimeScale = 0;
    Step();
    const std::vector<Color> plain = DrawFrame();
    const auto differing = [&](const std::vector<Color>& picture) {
        int count = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            count += glm::distance(plain[i].ToVector(), picture[i].ToVector()) > 0.02f;
        return count;
    };
    // The foam of each wave step fades what the last left, so frames differ a little anyway.
    flow->InitializeFlowMapEditorResources(8, 400);
    EXPECT_LT(differing(DrawFrame()), Side * Side / 100);
    flow->DrawOnFlowMap({}, {1, 0, 1}, 1000, 3000, false);
    EXPECT_GT(differing(DrawFrame()), Side * Side / 8);
    Gpu::Finish();
}

} // namespace
