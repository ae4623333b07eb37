#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"

namespace Ocq {

/// Builds a river's mesh from splines: a sheet as wide as their points say, or as far as the colliders beside
/// them, with a skirt below it. It owns the mesh, refills it in place, and destroys it when it is disabled.
class Ocq_SplineMesh final : public Engine::Component {
public:
    struct SplinePoint {
        std::int32_t ID = 0;
        Engine::Vec3 WorldPosition;
        float Width = 0;
    };

    struct Spline {
        std::int32_t ID = 0;
        std::vector<SplinePoint> SplinePoints; ///< Fewer than three make nothing.
        std::int32_t VertexCountBetweenPoints = 20;
    };

    struct SplineArray {
        std::vector<Spline> Splines;
    };

    std::shared_ptr<SplineArray> CurrentSplineArray;
    std::vector<Engine::Vec3> EditorBadVertices; ///< Where quads have collapsed, in world space.

    const Engine::Handle<Engine::Mesh>& CurrentMesh() const { return m_Mesh; }

    /// Loads the splines unless there are some, then builds. Null when the component is disabled meanwhile.
    Engine::Task<Engine::Handle<Engine::Mesh>> CreateMeshFromSpline(std::string guid);

    /// Reads once until the component is disabled. Without a file the array is empty.
    Engine::Task<> LoadOrCreateSpline(std::string guid);
    void SaveSplineDataToFile(std::string_view guid);

    /// Throws `OutOfRangeError`, and keeps the mesh, for splines that would need an absurd number of quads.
    void UpdateMesh(bool isEditorMode);

    /// By position in the list, not by `ID`. Null, with an error in the log, when there is none.
    Spline* GetSplineByID(int id);

    static Engine::Vec3 GetBezierPoint(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);
    static float GetBezierScale(float p0, float p1, float p2, float t);
    /// The curve's own direction at t = 0, 0.5 and 1, and near to it between.
    static Engine::Vec3 GetBezierTangent(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);
    static Engine::Vec3 GetBezierNormal(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);
    /// The level direction to the right.
    static Engine::Vec3 GetOrientationHorizontal(Engine::Vec3 p0, Engine::Vec3 p1, Engine::Vec3 p2, float t);

private:
    void OnDisable() override;

    Engine::Handle<Engine::Mesh> m_Mesh;
    bool m_HasStartedLoading = false;
    int m_Releases = 0; // Tells a load that it has been overtaken.
};

} // namespace Ocq
