#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/graphics/Gpu.h"

#include <array>

namespace Engine {

/// Each list of vertex data is empty or as long as `positions`. A triangle's front is clockwise.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; ///< Up when empty.
    std::vector<Color> colors; ///< White when empty.
    std::array<std::vector<Vec3>, 4> uv;
    std::vector<std::uint32_t> indices;

    /// Of side 1 around the origin, with normals and texture coordinates.
    static MeshData Cube();
};

/// Triangles in memory, which go to the GPU when they are first drawn and after each change. Main thread
/// only.
class Mesh final : public AssetObject {
public:
    Mesh() = default;
    explicit Mesh(MeshData data) { SetData(std::move(data)); }

    const MeshData& Data() const { return m_Data; }

    /// Also computes the bounds anew. Throws `ArgumentError`, unchanged, when lengths or indices do not fit.
    void SetData(MeshData data);

    const Bounds& GetBounds() const { return m_Bounds; }
    /// For a mesh whose shader moves its vertices.
    void SetBounds(const Bounds& bounds) { m_Bounds = bounds; }

    /// For this library: draws with the program in use.
    void Submit();

private:
    void Upload();
    void OnRelease() override;

    MeshData m_Data;
    Bounds m_Bounds;
    GpuObject m_Layout;
    GpuObject m_Vertices;
    GpuObject m_Indices;
    bool m_IsUploaded = false;
};

} // namespace Engine
