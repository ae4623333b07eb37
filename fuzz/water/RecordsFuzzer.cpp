#include "../support/Engine.h"
#include "base/Error.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/Module.h"
#include "qor/water/meshes/Ocq_SplineMesh.h"

using namespace Engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::StartEngine();
    Ocq::RegisterModule();
    return 0;
}

// A river's splines are the record whose numbers decide the most: they go on to make its mesh.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::Place(Application::Facts().streamingAssetsPath + "/WaterSystemData/Splines/river/SplineData.txt",
                   {data, size});
    const Handle<SceneObject> object = SceneObject::Create();
    const Handle<Ocq::Ocq_SplineMesh> river = object->AddComponent<Ocq::Ocq_SplineMesh>();
    try {
        Fuzzing::Await(river->CreateMeshFromSpline("river"));
    } catch (const Base::OutOfRangeError&) {
        // Too many quads: refused, by contract.
    }
    DestroyNow(object);
    return 0;
}
