/*
 * Tests the river mesh that is built from splines: its size and welding, the curve functions
 * behind it, its file and its report of collapsed quads. `Straight` makes a simple spline, and
 * `Build` puts it into the river's array and returns the mesh made from it. Straight, level rivers
 * let the expected sizes be worked out by hand. Storage is tested by saving, dropping both mesh
 * and array, and building again from the file.
 */
#include "base/io/File.h"
#include "base/json/Json.h"
#include "qor/water/Module.h"
#include "qor/water/meshes/Oc_MeshGenerator.h"
#include "qor/water/meshes/Ocq_SplineMesh.h"
#include "support/GraphicsTest.h"

using namespace Engine;
using namespace Ocq;

namespace {

using Spline = Ocq_SplineMesh::Spline;

struct SplineMeshTest : Testing::GraphicsTest {
    SplineMeshTest() {
        Ocq::RegisterModule();
        river->CurrentSplineArray = std::make_shared<Ocq_SplineMesh::SplineArray>();
    }

    /// A level river along +x through points at these x, 2.5 m wide everywhere.
    static Spline Straight(std::vector<float> xs, int count) {
        // `count` is the number of samples for each segment, not for the whole river.
        Spline spline{.VertexCountBetweenPoints = count};
        for (const float x : xs)
            spline.SplinePoints.push_back({0, {x, 0, 0}, 2.5f});
        return spline;
    }

    // Replaces all splines of the river. The result refers to the current mesh, so take what you
    // need from it before building again.
    const MeshData& Build(Spline spline) const {
        river->CurrentSplineArray->Splines = {std::move(spline)};
        river->UpdateMesh(false);
        return river->CurrentMesh()->Data();
    }

    Handle<Ocq_SplineMesh> river = Place<Ocq_SplineMesh>();
};

TEST_F(SplineMeshTest, ASheetOfWeldedRowsAsWideAsTheRiverWithASkirtBelow) {
    struct Case {
        std::vector<float> xs;
        int count;
        std::size_t rows; // Of shared vertices, one more than the samples.
        float cell;       // int(10 - 9 * count / 25) metres.
        float halfWidth;  // Whole cells, two more than the width needs.
        float end;        // The last sample's next point lies beyond the last point.
    };
    // With 20 samples, 10 - 9 * 20 / 25 = 2.8 gives cells of 2 m. A width of 2.5 needs two of them
    // on each side, and two more make 4 cells or 8 m. Samples lie at t = i / 19, so the point
    // after the last is at t = 20 / 19. In the second case that segment runs from 9 by 12 to 18:
    // (9 - 480 + 7200) / 361 = 6729 / 361.
    const Case cases[] = {
        {{0, 9, 18}, 20, 21, 2, 8, 18 * 20 / 19.0f},
        {{0, 6, 12, 18}, 20, 41, 2, 8, 6729 / 361.0f}, // The second segment starts halfway from 6 to 12.
        {{0, 9, 18}, 5, 6, 8, 24, 18 * 5 / 4.0f},
        {{0, 9, 18}, 25, 26, 1, 5, 18 * 25 / 24.0f},
        {{0, 9, 18}, 1, 2, 9, 27, 18}, // A single sample, from the first point to the last.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xs.size() << " points, " << c.count);
        const MeshData& mesh = Build(Straight(c.xs, c.count));
        std::size_t up = 0;
        std::size_t down = 0;
        Vec3 low(1e9f);
        Vec3 high(-1e9f);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
            low = glm::min(low, p);
            high = glm::max(high, p);
            EXPECT_EQ(mesh.colors[i], p.y == 0 ? WaterVertexColors::Surface : WaterVertexColors::Underside);
            // Walls have level normals and so count in neither sum.
            up += mesh.normals[i].y > 0.999f;
            down += mesh.normals[i].y < -0.999f;
        }
        // The sheet is welded; the skirt is not, and each row has a bottom facing down.
        EXPECT_EQ(up, c.rows * static_cast<std::size_t>(2 * c.halfWidth / c.cell + 1));
        // Each gap between two rows has one bottom quad with four vertices of its own, 80 for 21
        // rows.
        EXPECT_EQ(down, 4 * (c.rows - 1));
        EXPECT_EQ(low, Vec3(0, -10, -c.halfWidth));
        EXPECT_NEAR(high.x, c.end, 1e-4f);
        EXPECT_EQ(high.z, c.halfWidth);
        EXPECT_EQ(high.y, 0);
    }

    // Too few points or samples leave nothing to build.
    for (const Spline& empty : {Straight({0, 9}, 20), Straight({0, 9, 18}, 0)})
        EXPECT_TRUE(Build(empty).positions.empty());
}

TEST_F(SplineMeshTest, CurvesGiveTheLevelSideAndTheirOwnDirectionAtTheEnds) {
    const Vec3 p0(0, 0, 0), p1(9, 3, 0), p2(9, 3, 9);
    EXPECT_EQ(Ocq_SplineMesh::GetOrientationHorizontal({}, {9, 0, 0}, {18, 0, 0}, 0.3f), Vec3(0, 0, -1));
    // At the middle the weights are 1/4, 1/2 and 1/4, so x is 9 / 2 + 9 / 4 = 6.75. The scale
    // below mixes alike: 0.25 + 1.5 + 0.5 = 2.25.
    EXPECT_EQ(Ocq_SplineMesh::GetBezierPoint(p0, p1, p2, 0.5f), Vec3(6.75f, 2.25f, 2.25f));
    EXPECT_EQ(Ocq_SplineMesh::GetBezierScale(1, 3, 2, 0.5f), 2.25f);
    EXPECT_LT(glm::distance(Ocq_SplineMesh::GetBezierTangent(p0, p1, p2, 0), glm::normalize(p1 - p0)), 1e-6f);
    EXPECT_LT(glm::distance(Ocq_SplineMesh::GetBezierTangent(p0, p1, p2, 1), glm::normalize(p2 - p1)), 1e-6f);
    const Vec3 side = Ocq_SplineMesh::GetOrientationHorizontal(p0, p1, p2, 1);
    EXPECT_LT(glm::distance(side, Vec3(1, 0, 0)), 1e-6f);
    // Coinciding points have no direction. The result is zero, where normalising would give NaN.
    EXPECT_EQ(Ocq_SplineMesh::GetBezierTangent(p0, p0, p0, 0.5f), Vec3(0));
}

TEST_F(SplineMeshTest, KeepsItsSplinesInItsFileAndReadsThemAgainAfterARelease) {
    // The river is moved away from the origin, yet the points are stored unchanged: they are world
    // positions, independent of its transform.
    river->GetTransform().SetPosition({1, 2, 3});
    Spline spline = Straight({0, 9, 18}, 20);
    spline.ID = 4;
    river->CurrentSplineArray->Splines = {spline};
    const std::string root = m_Package / "streaming-assets/WaterSystemData";
    // The data folder has to exist before saving; the folders below it are made by the save.
    Base::CreateFolders(root);
    river->SaveSplineDataToFile("r");
    const std::string file = root + "/Splines/r/SplineData.txt";
    const Base::Json written = Base::Json::Parse(Base::ReadAllText(file));
    const Base::Json& point = written.At("Splines").AsArray().at(0).At("SplinePoints").AsArray().at(1);
    EXPECT_EQ(point.At("WorldPosition").At("x").AsDouble(), 9);
    EXPECT_EQ(point.At("Width").AsDouble(), 2.5);
    EXPECT_EQ(written.At("Splines").AsArray().at(0).At("ID").AsDouble(), 4);

    const std::size_t built = Build(spline).positions.size();
    river->SetEnabled(false);
    EXPECT_FALSE(river->CurrentMesh());
    river->SetEnabled(true);
    // Without the array in memory, the splines can come from the file alone.
    river->CurrentSplineArray = nullptr;
    const Handle<Mesh> mesh = Await(river->CreateMeshFromSpline("r"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Data().positions.size(), built);
    // The argument is a place in the list, not the stored ID: place 0 holds the spline whose ID is
    // 4.
    EXPECT_EQ(river->GetSplineByID(0)->ID, 4);
    EXPECT_EQ(river->GetSplineByID(0)->SplinePoints[2].WorldPosition, Vec3(18, 0, 0));

    EXPECT_FALSE(river->GetSplineByID(-1));
    EXPECT_FALSE(river->GetSplineByID(1));
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Incorrect spline ID", "Incorrect spline ID"));
}

TEST_F(SplineMeshTest, TheEditorIsToldWhereQuadsCollapse) {
    river->GetTransform().SetPosition({1, 2, 3});
    // The first spline is sound and adds no bad vertices; the second has all three points in one
    // place, so its quads have no length.
    river->CurrentSplineArray->Splines = {Straight({0, 9, 18}, 20), Straight({5, 5, 5}, 20)};
    river->UpdateMesh(false);
    EXPECT_TRUE(river->EditorBadVertices.empty());
    // The flag asks for the list of collapsed quads; the same build without it left the list
    // empty.
    river->UpdateMesh(true);
    // Twenty samples of eight cells each, all on the one point, in world space.
    EXPECT_EQ(river->EditorBadVertices.size(), 160u);
    EXPECT_THAT(river->EditorBadVertices, testing::Each(testing::Truly([](Vec3 point) {
                    return glm::distance(point, {5, 0, 0}) < 1e-5f;
                })));
}

} // namespace
