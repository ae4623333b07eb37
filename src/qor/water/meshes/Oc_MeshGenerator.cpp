/*
 * Builds water sheets out of concentric square rings of quads and hangs walls and a floor below
 * them. Both public functions work out the size of each ring and hand it to a `Builder`, which
 * appends vertices, colours, normals and indices to a single `MeshData`. No two quads share
 * vertices as they are added: the ocean's sheet is welded before its box is added, while the
 * finite plane stays unwelded and is recoloured at the end. The data is then moved out of the
 * builder, so a builder serves for one mesh.
 */
#include "qor/water/meshes/Oc_MeshGenerator.h"

#include "base/Error.h"
#include "qor/water/support/Oc_Extensions.h"

using namespace Engine;

namespace Ocq {
namespace {

// The side of the square that a cell lies on: `Down` is the row y = 0 and `Left` the column x = 0.
// The cell's inner edge is the opposite one.
enum class Side { Down, Right, Up, Left };

/// A square of `size` by `size` cells, `scale` wide.
struct Grid {
    int size;
    double scale;
};

class Builder {
public:
    /// Positions are multiples of `quantum` before they are stretched. Rings of different sizes thereby agree
    /// on the corners that they share, to the last bit.
    Builder(double quantum, Vec2 stretch) : m_Quantum(quantum), m_Stretch(stretch) {}

    MeshData mesh;

    /// With `isTriple` the inner edges are halved, to meet a ring with cells of half the width.
    void AddRing(Grid grid, bool isTriple) {
        const int last = grid.size - 1;
        const auto add = [&](int x, int y, Side side) {
            // A corner cell touches the ring inside it at one point only, so it has no inner edge
            // to halve.
            const bool isCorner = x == y || std::abs(x - y) == last;
            AddCell(grid, x, y, isTriple && !isCorner ? std::optional(side) : std::nullopt);
        };
        // Each leg starts one cell past the end of the one before, so no cell is added twice: a
        // ring of size 4 gives 4 + 3 + 3 + 2 = 12 cells.
        for (int x = 0; x <= last; ++x)
            add(x, 0, Side::Down);
        for (int y = 1; y <= last; ++y)
            add(last, y, Side::Right);
        for (int x = last - 1; x >= 0; --x)
            add(x, last, Side::Up);
        for (int y = last - 1; y >= 1; --y)
            add(0, y, Side::Left);
    }

    void AddUnderwaterBox(Grid grid, float wallDepth, float floorDepth) {
        const int last = grid.size - 1;
        // Here the legs overlap at the corners, because a corner cell needs a wall on both of its
        // outer sides.
        for (int x = 0; x <= last; ++x)
            AddBoxCell(grid, x, 0, Side::Down, wallDepth, floorDepth);
        for (int y = 0; y <= last; ++y)
            AddBoxCell(grid, last, y, Side::Right, wallDepth, floorDepth);
        for (int x = last; x >= 0; --x)
            AddBoxCell(grid, x, last, Side::Up, wallDepth, floorDepth);
        for (int y = last; y >= 0; --y)
            AddBoxCell(grid, 0, y, Side::Left, wallDepth, floorDepth);
    }

private:
    Vec3 At(Grid grid, double x, double y) const {
        const auto along = [&](double cell) {
            // The grid is centred on the origin. Cell 1.5 of a ring with 6 cells over 6 m and cell
            // 1 of one with 8 cells over 4 m both come to -1.5, and rounding in double removes
            // what their divisions leave over.
            return static_cast<float>(std::round((cell / grid.size - 0.5) * grid.scale / m_Quantum) *
                                      m_Quantum);
        };
        return {along(x) * m_Stretch.x, 0, along(y) * m_Stretch.y};
    }

    std::array<Vec3, 4> Corners(Grid grid, int x, int y) const {
        return {At(grid, x, y), At(grid, x + 1, y), At(grid, x, y + 1), At(grid, x + 1, y + 1)};
    }

    void Add(std::initializer_list<Vec3> vertices, std::initializer_list<std::uint32_t> triangles,
             Color color = WaterVertexColors::Surface, Vec3 normal = Axis::Up) {
        // The indices go first, while the size of `positions` is still the number of the new
        // quad's first vertex.
        for (std::uint32_t corner : triangles)
            mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()) + corner);
        mesh.positions.insert(mesh.positions.end(), vertices);
        // `resize` fills only the new entries, so earlier vertices keep their colours and normals.
        // This relies on the three arrays having equal lengths beforehand.
        mesh.colors.resize(mesh.positions.size(), color);
        mesh.normals.resize(mesh.positions.size(), normal);
    }

    void AddCell(Grid grid, int x, int y, std::optional<Side> halved) {
        const auto [p0, p1, p2, p3] = Corners(grid, x, y);
        if (!halved)
            Add({p0, p1, p2, p3}, {0, 2, 1, 1, 2, 3});
        else if (halved == Side::Down)
            Add({p0, p1, p2, p3, At(grid, x + 0.5, y + 1)}, {2, 4, 0, 0, 4, 1, 4, 3, 1});
        else if (halved == Side::Right)
            Add({p0, p1, p2, p3, At(grid, x, y + 0.5)}, {2, 3, 4, 0, 4, 1, 4, 3, 1});
        else if (halved == Side::Up)
            Add({p0, p1, p2, p3, At(grid, x + 0.5, y)}, {2, 3, 4, 2, 4, 0, 4, 3, 1});
        else
            Add({p0, p1, p2, p3, At(grid, x + 1, y + 0.5)}, {2, 3, 4, 0, 4, 1, 2, 4, 0});
    }

    void AddBoxQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        Add({a, b, c, d}, {1, 3, 0, 0, 3, 2}, WaterVertexColors::Underside,
            DirectionOf(glm::cross(a - b, a - c)));
    }

    void AddBoxCell(Grid grid, int x, int y, Side side, float wallDepth, float floorDepth) {
        auto [p0, p1, p2, p3] = Corners(grid, x, y);
        const Vec3 wall = Axis::Up * wallDepth;
        // The corners are passed in a different order for each side so that the cross product in
        // `AddBoxQuad` points out of the box, given a positive depth.
        if (side == Side::Down)
            AddBoxQuad(p0, p1, p0 - wall, p1 - wall);
        else if (side == Side::Right)
            AddBoxQuad(p1 - wall, p1, p3 - wall, p3);
        else if (side == Side::Up)
            AddBoxQuad(p2 - wall, p3 - wall, p2, p3);
        else
            AddBoxQuad(p0, p0 - wall, p2, p2 - wall);

        // Edge cells alone would leave the middle of the floor open, so those of the first row are
        // stretched to the opposite edge, which is at `-p0.z` because the grid is centred.
        if (side == Side::Down)
            p2.z = p3.z = -p0.z;
        const Vec3 floor = Axis::Up * floorDepth;
        AddBoxQuad(p0 - floor, p1 - floor, p2 - floor, p3 - floor);
    }

    double m_Quantum;
    Vec2 m_Stretch;
};

} // namespace

Handle<Mesh> Oc_MeshGenerator::GenerateOceanPlane(float startSizeMeters, int quadsPerStartSize,
                                                  float maxSizeMeters) {
    if (quadsPerStartSize < 4)
        throw Base::OutOfRangeError("quadsPerStartSize");
    // Written as a negation so that NaN is refused too.
    if (!(startSizeMeters > 0) || !std::isfinite(startSizeMeters))
        throw Base::OutOfRangeError("startSizeMeters");
    if (!std::isfinite(maxSizeMeters))
        throw Base::OutOfRangeError("maxSizeMeters");

    const double startWidth = startSizeMeters / 2.0;
    const double startStep = static_cast<double>(startSizeMeters) / quadsPerStartSize;
    Builder builder(startStep / 1024, Vec2(1));
    bool isOutFarDistance = false;
    Grid ring{};
    const auto addRing = [&](Grid next, bool isTriple) {
        ring = next;
        // The flag is updated after the ring is added, so the first ring to pass the limit is
        // still built and only later ones are skipped. `ring` advances regardless, as the loop's
        // condition and the box depend on it.
        if (!isOutFarDistance)
            builder.AddRing(ring, isTriple);
        isOutFarDistance |= maxSizeMeters < ring.scale / 2;
    };

    // The central square, from its edge inwards. With 8 quads over 8 m the rings have 8, 6, 4 and
    // 2 cells over 4, 3, 2 and 1 m, so each cell is 0.5 m, half of `startStep`.
    for (int i = 0; i < quadsPerStartSize / 2; ++i)
        addRing({quadsPerStartSize - 2 * i, startWidth - startStep * i}, false);
    // In the same example this ring has 6 cells over 6 m. Its cells are 1 m wide, and its inner
    // edge encloses the 4 m square exactly.
    addRing({quadsPerStartSize / 2 + 2, startWidth + 2 * startStep}, true);
    do {
        const double cell = ring.scale / ring.size;
        for (int i = 1; i < quadsPerStartSize / 4; ++i)
            addRing({ring.size + 2, ring.scale + 2 * cell}, false);
        // Doubles the cell again: a ring of 8 cells over 8 m is followed by one of 6 cells over 12
        // m, whose 2 m cells leave 8 m inside.
        addRing({(ring.size + 2) / 2 + 1, ring.scale + 4 * cell}, true);
    } while ((ring.scale - startWidth) / 2 < maxSizeMeters);

    MeshData& mesh = builder.mesh;
    // Must come before the box is added, so that the box's vertices keep their own flat normals
    // and colour. `mesh` is a reference, so the box still lands in the same data.
    Oc_Extensions::WeldVertices(mesh.positions, mesh.colors, mesh.indices, mesh.normals);
    builder.AddUnderwaterBox({ring.size + 2, std::clamp(maxSizeMeters, 1.0f, 1500.0f)}, maxSizeMeters,
                             maxSizeMeters / 2);
    return Create<Mesh>(std::move(mesh));
}

Handle<Mesh> Oc_MeshGenerator::GenerateFinitePlane(int quadsPerStartSize, Vec3 scale) {
    const double cell = 1.0 / quadsPerStartSize;
    // The rings are laid out in a unit square and stretched afterwards. With 4 quads the corners
    // lie at multiples of 0.25, and the quantum is 0.125.
    Builder builder(cell / 2, {scale.x, scale.z});
    for (int i = 0; i < quadsPerStartSize / 2; ++i)
        builder.AddRing({quadsPerStartSize - 2 * i, 1 - 2 * cell * i}, false);
    builder.AddUnderwaterBox({quadsPerStartSize, 1}, scale.y, scale.y);

    MeshData& mesh = builder.mesh;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 position = mesh.positions[i];
        // The top vertices of the walls lie at y = 0 on the border, so they turn from `Underside`
        // to `Rim` along with the sheet's border and rise with it.
        if (position.y < -0.1f)
            mesh.colors[i] = WaterVertexColors::Underside;
        else if (std::abs(position.x) > scale.x / 2 - 0.05f || std::abs(position.z) > scale.z / 2 - 0.05f)
            mesh.colors[i] = WaterVertexColors::Rim;
    }
    return Create<Mesh>(std::move(mesh));
}

} // namespace Ocq
