/*
 * Enters the water components, with the enums and structs their fields use, in the reflection
 * assembly Qor.Water. RegisterModule is the entry point: it registers two other modules, then
 * passes one assembly to the helpers here and to the registration functions of the remaining
 * classes. Apart from that assembly, the only state is the flag that lets the work happen once.
 */
#include "qor/water/Module.h"

#include "base/reflection/Registration.h"
#include "engine/physics/Module.h"
#include "qor/resources/Module.h"
#include "qor/water/WaterDebug.h"
#include "qor/water/buoyancy/Oc_Buoyancy.h"
#include "qor/water/dynamic/Oc_DynamicWaves.h"
#include "qor/water/dynamic/Oc_InteractWithWater.h"
#include "qor/water/flow/Oc_FlowMap.h"
#include "qor/water/flow/Oc_FluidsSimulation2D.h"
#include "qor/water/meshes/Ocq_SplineMesh.h"
#include "qor/water/shoreline/Oc_ShorelineWaves.h"
#include "qor/water/support/Oc_WaterOrthoDepth.h"
#include "qor/water/waves/Ocq_FFT_ToHeightMap.h"

using namespace Engine;

namespace Ocq {
namespace {

void RegisterWaves(Base::Assembly& assembly) {
    using Size = FFT_GPU::SizeSetting;
    // WaterSettings has a field of this type, FFT_SimulationSize, so the sizes are named before
    // WaterSystem::RegisterType runs.
    assembly.Enum<Size>("Ocq.FFT_GPU.SizeSetting", {{"Size_32", Size::Size_32},
                                                    {"Size_64", Size::Size_64},
                                                    {"Size_128", Size::Size_128},
                                                    {"Size_256", Size::Size_256},
                                                    {"Size_512", Size::Size_512}});
    assembly.Class<FFT_GPU, Component>("Ocq.FFT_GPU").Constructor<>();
    assembly.Class<Ocq_FFT_ToHeightMap, Component>("Ocq.Ocq_FFT_ToHeightMap").Constructor<>();
    assembly.Struct<Oc_WaterSurfaceData>("Ocq.Oc_WaterSurfaceData")
        .Field("IsActualDataReady", &Oc_WaterSurfaceData::IsActualDataReady)
        .Field("Position", &Oc_WaterSurfaceData::Position);
}

/// Spline files name a vector's components, where the engine's own files list them.
struct NamedVector {
    // Zero by default, so a component that is not set stays 0.
    float x = 0;
    float y = 0;
    float z = 0;
};

// Goes from the inside out: the vector, then the point that uses it, the spline that holds points,
// and the array that holds splines.
void RegisterSplines(Base::Assembly& assembly) {
    using Point = Ocq_SplineMesh::SplinePoint;
    using Spline = Ocq_SplineMesh::Spline;
    using Array = Ocq_SplineMesh::SplineArray;
    assembly.Struct<NamedVector>("Ocq.NamedVector")
        .Field("x", &NamedVector::x)
        .Field("y", &NamedVector::y)
        .Field("z", &NamedVector::z);
    // WorldPosition is a property and not a plain field, since it converts both ways: a point at
    // (1, 2, 3) is read as x = 1, y = 2, z = 3, and written back component by component. Nothing
    // but the type changes, so a round trip keeps the values.
    assembly.Struct<Point>("Ocq.Ocq_SplineMesh.SplinePoint")
        .Field("ID", &Point::ID)
        .Property(
            "WorldPosition",
            [](const Point& p) {
                return NamedVector{p.WorldPosition.x, p.WorldPosition.y, p.WorldPosition.z};
            },
            [](Point& p, NamedVector v) { p.WorldPosition = {v.x, v.y, v.z}; })
        .Stored()
        .Field("Width", &Point::Width);
    assembly.Struct<Spline>("Ocq.Ocq_SplineMesh.Spline")
        .Field("ID", &Spline::ID)
        .Field("SplinePoints", &Spline::SplinePoints)
        .Field("VertexCountBetweenPoints", &Spline::VertexCountBetweenPoints);
    assembly.Class<Array>("Ocq.Ocq_SplineMesh.SplineArray").Constructor<>().Field("Splines", &Array::Splines);
    assembly.Class<Ocq_SplineMesh, Component>("Ocq.Ocq_SplineMesh")
        .Constructor<>()
        .Method("UpdateMesh", &Ocq_SplineMesh::UpdateMesh, {"isEditorMode"});
}

void RegisterDebugComponents(Base::Assembly& assembly) {
    using Gui = Ocq_Debug_GUI;
    using Viewer = Ocq_Debug_Viewer;
    assembly.Class<Gui, Component>("Ocq.Ocq_Debug_GUI")
        .Constructor<>()
        .Field("WaterSystemDebug", &Gui::WaterSystemDebug)
        .Field("TestMat", &Gui::TestMat)
        .Field("DebugSize", &Gui::DebugSize)
        .Field("IsDipTexOn", &Gui::IsDipTexOn)
        .Field("IsFoamTexOn", &Gui::IsFoamTexOn)
        .Field("IsLOD0On", &Gui::IsLOD0On)
        .Field("IsLOD1On", &Gui::IsLOD1On)
        .Field("IsLOD2On", &Gui::IsLOD2On);
    // The base has no constructor entry, unlike the four viewers below. Water and Image are
    // registered once here, and each viewer names this class as its base in place of Component.
    assembly.Class<Viewer, Component>("Ocq.Ocq_Debug_Viewer")
        .Field("Water", &Viewer::Water)
        .Field("Image", &Viewer::Image);
    assembly.Class<Ocq_Debug_Displacement, Viewer>("Ocq.Ocq_Debug_Displacement").Constructor<>();
    assembly.Class<Ocq_Debug_Material, Viewer>("Ocq.Ocq_Debug_Material").Constructor<>();
    assembly.Class<Ocq_Debug_Normal, Viewer>("Ocq.Ocq_Debug_Normal").Constructor<>();
    assembly.Class<Ocq_Debug_Foam, Viewer>("Ocq.Ocq_Debug_Foam").Constructor<>();
}

} // namespace

void RegisterModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a second call, even one made from within the
    // calls below, returns at once and registers nothing twice.
    if (std::exchange(isRegistered, true))
        return;
    RegisterPhysicsModule();
    Qor::ResourceManagement::RegisterModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.Water");
    RegisterWaves(assembly);
    RegisterSplines(assembly);
    WaterSystem::RegisterType(assembly);
    Oc_Buoyancy::RegisterType(assembly);
    RegisterDebugComponents(assembly);
    Oc_InteractWithWater::RegisterType(assembly);
    Oc_DynamicWaves::RegisterType(assembly);
    Oc_WaterOrthoDepth::RegisterTypes(assembly);
    Oc_FlowMap::RegisterType(assembly);
    Oc_FluidsSimulation2D::RegisterType(assembly);
    Oc_ShorelineWaves::RegisterTypes(assembly);
}

} // namespace Ocq
