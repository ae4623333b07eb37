#pragma once

#include "engine/graphics/Mesh.h"

namespace Ocq {

/// The vertex colours by which the water's shader tells a mesh's parts: red lets the waves lift a vertex, and
/// blue lets them move it sideways.
namespace WaterVertexColors {
inline constexpr Engine::Color Surface = Engine::Colors::White;
inline constexpr Engine::Color Rim{1, 0.5f, 0};
inline constexpr Engine::Color Underside = Engine::Colors::Black;
} // namespace WaterVertexColors

/// Builds the meshes of the ocean and of the box. The caller owns them.
class Oc_MeshGenerator {
public:
    /// Square rings whose cells double outwards, without cracks, until they reach `maxSizeMeters` from the
    /// centre. Throws `OutOfRangeError` for fewer than 4 quads, or sizes that are not finite.
    static Engine::Handle<Engine::Mesh> GenerateOceanPlane(float startSizeMeters, int quadsPerStartSize,
                                                           float maxSizeMeters);

    /// An even grid, with walls and a floor below it.
    static Engine::Handle<Engine::Mesh> GenerateFinitePlane(int quadsPerStartSize, Engine::Vec3 scale);
};

} // namespace Ocq
