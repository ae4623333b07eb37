/*
 * Turns each spline into rows of quads across the river and builds a surface and a closed skirt
 * from them. `UpdateMesh` drives this: a `Sampler` walks the curves and measures how far the water
 * reaches on either side, then a `Builder` lays the surfaces of all rivers, has them welded, and
 * adds the skirts. Everything is computed in the component's local space, with world space used
 * for the ray casts and the reported bad vertices. Loading is asynchronous, so the coroutines
 * compare `m_Releases` after waiting to learn whether the component was disabled in between.
 */
#include "qor/water/meshes/Ocq_SplineMesh.h"

#include "base/Error.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "qor/water/meshes/Oc_MeshGenerator.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_Settings.h"

using namespace Engine;

namespace Ocq {
namespace {

using Spline = Ocq_SplineMesh::Spline;

// How far the lowered corners of the skirt lie below the surface, along the local Y axis.
constexpr Vec3 Skirt{0, 10, 0};
// A budget for one `Sampler`, and so for all splines of one `UpdateMesh` together.
constexpr float MaxQuads = 2'000'000;

/// A line across the river.
struct Section {
    Vec3 point;
    Vec3 right;

    Vec3 At(int offset) const { return point + right * static_cast<float>(offset); }
};

/// One row of quads. The sizes are in metres.
struct Sample {
    Section current;
    Section next;
    int cell = 1;
    int right = 0;
    int left = 0;
};

class Sampler {
public:
    explicit Sampler(const Transform& transform) : m_Transform(transform) {}

    std::vector<Sample> Run(const Spline& spline) {
        const auto& points = spline.SplinePoints;
        const int count = spline.VertexCountBetweenPoints;
        const float detail =
            Clamp01(static_cast<float>(count) / Ocq_Settings::Water::SplineRiverMaxVertexCount);
        // From 10 m cells at the lowest detail down to 1 m at the highest; half of the maximum
        // count gives 5.5, cut to 5. The clamp keeps it from falling below 1.
        const int cell = static_cast<int>(10 - 9 * detail);

        // The width travels as the fourth component.
        const auto at = [&](std::size_t i) {
            return Vec4(m_Transform.PointToLocal(points[i].WorldPosition), points[i].Width);
        };
        std::vector<Sample> samples;
        // Each inner point steers one curve, and neighbouring curves meet halfway between their
        // points, where their directions agree. Points A, B, C, D give A, B, mid(BC) and then
        // mid(BC), C, D. The sum `i + 2` avoids the unsigned wrap that `size() - 2` would have for
        // short lists.
        for (std::size_t i = 0; i + 2 < points.size(); ++i) {
            const bool isLast = i + 3 == points.size();
            const Vec4 p0 = i == 0 ? at(0) : (at(i) + at(i + 1)) / 2.0f;
            const Vec4 p1 = at(i + 1);
            const Vec4 p2 = isLast ? at(i + 2) : (at(i + 1) + at(i + 2)) / 2.0f;
            const auto section = [&](float t) {
                return Section{Ocq_SplineMesh::GetBezierPoint(p0, p1, p2, t),
                               Ocq_SplineMesh::GetOrientationHorizontal(p0, p1, p2, t)};
            };
            for (int m = 0; m < count; ++m) {
                // In the last curve the rows are spaced so that the final one starts on the end
                // point: with 20 rows the step is 1/19, and that row's `next` lies a step beyond
                // the curve. `max` prevents a division by zero for a single row.
                const float step = 1.0f / (isLast ? std::max(count - 1, 1) : count);
                const Section current = section(step * m);
                const float width = Ocq_SplineMesh::GetBezierScale(p0.w, p1.w, p2.w, step * m);
                samples.push_back({current, section(step * (m + 1)), cell,
                                   Extent(current.point, current.right, width, cell),
                                   Extent(current.point, -current.right, width, cell)});
            }
        }
        return samples;
    }

private:
    int Extent(Vec3 point, Vec3 direction, float width, int cell) {
        // Two spare cells carry the water into the bank: a reach of 12 m in 5 m cells gives 3 + 2
        // = 5 cells, or 25 m. At least one remains even for a negative width.
        const float cells = std::max(std::ceil(Reach(point, direction, width) / cell) + 2, 1.0f);
        // The negated comparison also catches NaN, and throwing here keeps the conversion to `int`
        // below in range.
        if (!((m_Quads += cells) <= MaxQuads))
            throw Base::OutOfRangeError("Width", "The river is too large to build.");
        return static_cast<int>(cells) * cell;
    }

    /// The farthest hit counts, so that the water runs on behind a rock in its bed.
    float Reach(Vec3 point, Vec3 direction, float width) const {
        const Ray ray{m_Transform.PointToWorld(point), DirectionOf(m_Transform.Rotation() * direction)};
        std::optional<float> farthest;
        // A section without a level direction casts no ray and takes the plain width, as does one
        // whose ray hits nothing.
        if (width > 0 && ray.direction != Vec3(0))
            for (const RayHit& hit : Collider::CastRayAtAll(ray, width))
                farthest = std::max(farthest.value_or(0), hit.distance);
        return farthest.value_or(width);
    }

    const Transform& m_Transform;
    float m_Quads = 0;
};

class Builder {
public:
    MeshData mesh;
    std::vector<Vec3> collapsed;

    void AddSurface(const Sample& row) {
        for (int offset = -row.left; offset < row.right; offset += row.cell) {
            const Vec3 here = row.current.At(offset);
            const Vec3 ahead = row.next.At(offset);
            AddQuad({here, ahead, row.current.At(offset + row.cell), row.next.At(offset + row.cell)}, {},
                    false);
            // Compares squared lengths, so a quad counts as collapsed when its near edge is
            // shorter than about 3.2 cm along the river, as can happen on the inside of a tight
            // bend.
            if (glm::dot(ahead - here, ahead - here) < 0.001f)
                collapsed.push_back(here);
        }
    }

    void AddSkirt(std::span<const Sample> rows) {
        Sample previous;
        for (const Sample& row : rows) {
            if (&row == &rows.front())
                AddCap(row, row.current, true);
            if (&row == &rows.back())
                AddCap(row, row.next, false);
            AddWall(row.current.At(row.right), row.next.At(row.right), true);
            // The walls follow each row's own banks, so a change of width leaves a gap across the
            // river at this row's start. Going from 25 m to 20 m with 5 m cells takes one panel,
            // turned the other way than when the river widens.
            AddSteps(row, previous.right, row.right, row.right < previous.right);
            AddWall(row.current.At(-row.left), row.next.At(-row.left), false);
            AddSteps(row, -previous.left, -row.left, row.left < previous.left);
            // The bottom is flat across, so one quad from bank to bank is enough for a row.
            AddQuad({row.current.At(-row.left), row.next.At(-row.left), row.current.At(row.right),
                     row.next.At(row.right)},
                    {true, true, true, true}, true);
            previous = row;
        }
    }

private:
    void AddCap(const Sample& row, const Section& end, bool isReversed) {
        for (int offset = -row.left; offset < row.right; offset += row.cell)
            AddWall(end.At(offset), end.At(offset + row.cell), isReversed);
    }

    void AddWall(Vec3 from, Vec3 to, bool isReversed) {
        AddQuad({from, from, to, to}, {false, true, false, true}, isReversed);
    }

    /// Closes the gap where a bank moves from one offset to another.
    void AddSteps(const Sample& row, int from, int to, bool isReversed) {
        for (int offset = std::min(from, to); offset < std::max(from, to); offset += row.cell) {
            const Vec3 first = row.current.At(offset);
            const Vec3 second = row.current.At(offset + row.cell);
            AddQuad({first, second, first, second}, {false, false, true, true}, isReversed);
        }
    }

    void AddQuad(std::array<Vec3, 4> corners, std::array<bool, 4> isLowered, bool isReversed) {
        using Order = std::array<std::uint32_t, 6>;
        // Reversing swaps the winding, and the normal below is negated to match, so the two must
        // change together.
        for (std::uint32_t corner : isReversed ? Order{2, 1, 0, 3, 1, 2} : Order{0, 1, 2, 2, 1, 3})
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()) + corner);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            if (isLowered[i])
                corners[i] -= Skirt;
            mesh.positions.push_back(corners[i]);
            mesh.colors.push_back(isLowered[i] ? WaterVertexColors::Underside : WaterVertexColors::Surface);
        }
        // Taken after the lowering: a wall passes each of its points twice, and its corners only
        // become distinct once the skirt's depth has been subtracted.
        const Vec3 normal = DirectionOf(glm::cross(corners[0] - corners[1], corners[0] - corners[2]));
        mesh.normals.resize(mesh.positions.size(), isReversed ? -normal : normal);
    }
};

std::optional<std::string> SplineFile(std::string_view guid) {
    const auto folder = Oc_Extensions::GetWaterFolder(Ocq_Settings::DataPaths::SplineFolder, guid);
    return folder ? std::optional(*folder + "/" + std::string(Ocq_Settings::DataPaths::SplineData))
                  : std::nullopt;
}

template <class T>
T Bezier(T p0, T p1, T p2, float t) {
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so widths of 10, 20 and 10
    // give 15.
    const float u = 1 - t;
    return u * u * p0 + 2 * t * u * p1 + t * t * p2;
}

} // namespace

Task<Handle<Mesh>> Ocq_SplineMesh::CreateMeshFromSpline(std::string guid) {
    const Handle<Ocq_SplineMesh> self = this;
    const int releases = m_Releases;
    if (!CurrentSplineArray)
        co_await LoadOrCreateSpline(std::move(guid));
    // The component may have been destroyed while waiting, so `self` is tested before the member
    // is read.
    if (!self || releases != m_Releases)
        co_return nullptr;
    UpdateMesh(false);
    co_return m_Mesh;
}

Task<> Ocq_SplineMesh::LoadOrCreateSpline(std::string guid) {
    // A second call returns at once, even while the first is still reading, so
    // `CurrentSplineArray` can still be null after it.
    if (std::exchange(m_HasStartedLoading, true))
        co_return;
    const Handle<Ocq_SplineMesh> self = this;
    const int releases = m_Releases;
    std::shared_ptr<SplineArray> splines;
    if (const std::optional<std::string> file = SplineFile(guid))
        splines = co_await Oc_Extensions::DeserializeFromFile<SplineArray>(*file);
    // A result that arrives after a disable is dropped. A counter is used because the loading flag
    // may have been set again by a newer load. The empty array stands for "loaded, but nothing
    // there", which null does not.
    if (self && releases == m_Releases)
        CurrentSplineArray = splines ? splines : std::make_shared<SplineArray>();
}

void Ocq_SplineMesh::SaveSplineDataToFile(std::string_view guid) {
    // Keeps a later load from replacing the splines in memory with those of the file, until the
    // component is disabled.
    m_HasStartedLoading = true;
    if (const std::optional<std::string> file = SplineFile(guid))
        Oc_Extensions::SerializeToFile(*file, CurrentSplineArray);
}

void Ocq_SplineMesh::UpdateMesh(bool isEditorMode) {
    if (!m_Mesh) {
        m_Mesh = Create<Mesh>();
        m_Mesh->SetHiding(Hiding::HiddenAndUnsaved);
    }
    // The mesh exists by now, so callers get one even without splines; whatever it held before
    // stays in it.
    if (!CurrentSplineArray || CurrentSplineArray->Splines.empty())
        return;

    // All sampling happens before the mesh is touched, which is why an exception from the budget
    // leaves the old one intact.
    Sampler sampler(GetTransform());
    std::vector<std::vector<Sample>> rivers;
    for (const Spline& spline : CurrentSplineArray->Splines)
        rivers.push_back(sampler.Run(spline));

    Builder builder;
    for (const std::vector<Sample>& rows : rivers)
        for (const Sample& row : rows)
            builder.AddSurface(row);
    MeshData& mesh = builder.mesh;
    // Only the surfaces are welded, hence the two passes over the rivers. The skirt's vertices
    // come later and keep the flat normals of their own quads.
    Oc_Extensions::WeldVertices(mesh.positions, mesh.colors, mesh.indices, mesh.normals);
    for (const std::vector<Sample>& rows : rivers)
        builder.AddSkirt(rows);
    m_Mesh->SetData(std::move(mesh));

    EditorBadVertices.clear();
    if (isEditorMode)
        for (const Vec3& point : builder.collapsed)
            EditorBadVertices.push_back(GetTransform().PointToWorld(point));
}

Spline* Ocq_SplineMesh::GetSplineByID(int id) {
    if (CurrentSplineArray && id >= 0 && id < std::ssize(CurrentSplineArray->Splines))
        return &CurrentSplineArray->Splines[id];
    Log::Error("Incorrect spline ID");
    return nullptr;
}

Vec3 Ocq_SplineMesh::GetBezierPoint(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    return Bezier(p0, p1, p2, t);
}

float Ocq_SplineMesh::GetBezierScale(float p0, float p1, float p2, float t) {
    return Bezier(p0, p1, p2, t);
}

Vec3 Ocq_SplineMesh::GetBezierTangent(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    const float u = 1 - t;
    // The weights add up to 0, so the result does not depend on where the origin lies. At t = 0 it
    // is the direction from p0 to p1, at 0.5 from p0 to p2, and at 1 from p1 to p2.
    return DirectionOf(-u * u * p0 + (1 - 2 * t) * p1 + t * t * p2);
}

Vec3 Ocq_SplineMesh::GetBezierNormal(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    const Vec3 tangent = GetBezierTangent(p0, p1, p2, t);
    // Perpendicular to the curve and as near to upright as its slope allows. A vertical tangent
    // has no sideways direction to build it from.
    return glm::cross(tangent, DirectionOf(glm::cross(Axis::Up, tangent)));
}

Vec3 Ocq_SplineMesh::GetOrientationHorizontal(Vec3 p0, Vec3 p1, Vec3 p2, float t) {
    const Vec3 side = glm::cross(GetBezierNormal(p0, p1, p2, t), GetBezierTangent(p0, p1, p2, t));
    // Of unit length in the horizontal plane, so that `Section::At` can use its offsets as metres.
    return DirectionOf({side.x, 0, side.z});
}

void Ocq_SplineMesh::OnDisable() {
    Oc_Extensions::SafeDestroy(m_Mesh);
    EditorBadVertices.clear();
    // The splines themselves are kept, so the next `CreateMeshFromSpline` rebuilds from them
    // without reading the file. Raising the counter makes loads still under way discard their
    // results.
    m_HasStartedLoading = false;
    ++m_Releases;
}

} // namespace Ocq
