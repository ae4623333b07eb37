#include "Coast.h"
#include "Sample.h"
#include "SeaState.h"
#include "engine/core/Log.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/buoyancy/Oc_Buoyancy.h"
#include "qor/water/dynamic/Oc_DynamicWaves.h"
#include "qor/water/dynamic/Oc_InteractWithWater.h"
#include "qor/water/shoreline/Oc_ShorelineWaves.h"

using namespace Engine;
using namespace Ocq;
using Qor::FrameUpdateRegistry;

namespace Sample {
namespace {

// The ripples are simulated over a square of this many metres around the camera.
constexpr int RippleArea = 24;
constexpr int RipplePixelsPerMeter = 24;
constexpr float RippleSpeed = 0.35f;
// The foam's detail: at 1, the finest level shown is the second, which keeps the nearest waves light to draw.
constexpr int FoamQuality = 1;

/// Plays the waves that the build baked, and answers heights from the same bake.
Handle<WaterSystem> MakeWater(const Handle<SceneObject>& stage) {
    const Handle<SceneObject> sea = SceneObject::Create("Sea");
    sea->SetParent(stage);
    const Handle<WaterSystem> water = sea->AddComponent<WaterSystem>();
    water->isRealtime = false;
    water->WindSpeed = SeaState::WindSpeed;
    water->WindRotation = SeaState::WindRotation;
    water->WindTurbulence = SeaState::WindTurbulence;
    water->DomainSizeLod1 = SeaState::DomainSizeLod1;
    water->DomainSizeLod2 = SeaState::DomainSizeLod2;
    water->FFT_SimulationSize = static_cast<FFT_GPU::SizeSetting>(SeaState::TextureSize);
    water->FPS = SeaState::FPS;
    water->LoopDuration = SeaState::LoopDuration;
    water->StaticHeightMapPath = SeaState::HeightsName;
    water->SetWaterGUID(std::string(SeaState::ShoreGuid));
    return water;
}

void StartRipples(const Handle<WaterSystem>& water) {
    const Handle<Oc_DynamicWaves> ripples = water->Owner()->AddComponent<Oc_DynamicWaves>();
    ripples->WaterInstance = water;
    const Handle<Camera> camera = SceneObject::Find("Camera")->GetComponent<Camera>();
    FrameUpdateRegistry::RegisterUpdate(ripples, [=](float) {
        if (ripples && camera)
            ripples->RenderWaves(camera, 60, RippleArea, RipplePixelsPerMeter, RippleSpeed, 0);
    });
}

/// The crate bobs where it is moored, and its bobbing stirs the water.
void FloatCrate(const Handle<SceneObject>& stage, const Handle<WaterSystem>& water) {
    const Handle<SceneObject> mooring = SceneObject::Create("Mooring");
    mooring->SetParent(stage);
    mooring->GetTransform().SetLocalPosition({1.1f, 0, 1.8f});
    const Handle<SceneObject> crate = SceneObject::Find("Crate");
    crate->SetParent(mooring);
    // It starts afloat where the first frame's wave stands, rather than dropping in.
    bool isEmpty = false;
    const float surface = water->GetWaterSurfaceData(mooring->GetTransform().Position(), isEmpty).Position.y;
    crate->GetTransform().SetPosition(mooring->GetTransform().Position() + Vec3(0, surface + 0.25f, 0));

    // Enabling slices the crate into the points that float it, so the settings come first.
    crate->SetActive(false);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<RigidBody>();
    const Handle<Oc_Buoyancy> floating = crate->AddComponent<Oc_Buoyancy>();
    floating->UseStaticBuoyancyParam = false;
    floating->localRestrict = true;
    floating->Density = 500;
    floating->SlicesPerAxisY = 1;
    floating->Drag = 3;
    floating->AngularDrag = 2;
    floating->Damper = 0.5f;
    floating->CenterOfMassY = -0.3f;

    const Handle<Oc_InteractWithWater> stirring = crate->AddComponent<Oc_InteractWithWater>();
    stirring->Size = 1.3f;
    stirring->Strength = 10;
    crate->SetActive(true);
}

/// The land that the shore's depths were baked from, so its waves break where it rises out of the sea.
void BuildCoast(const Handle<SceneObject>& stage) {
    const Handle<SceneObject> coast = SceneObject::Create("Coast");
    coast->SetParent(stage);
    const Handle<MeshRenderer> renderer = coast->AddComponent<MeshRenderer>();
    renderer->mesh = Create<Mesh>(Coast::Mesh());
    renderer->materials = {Create<Material>(Shader::Find("Lit"))};
}

/// Reads the waves that the build laid along the coast, and chooses their foam's detail in every frame.
Task<> RaiseShore(Handle<WaterSystem> water) {
    const Handle<SceneObject> holder = SceneObject::Create("Shore");
    holder->SetParent(water->Owner());
    const Handle<Oc_ShorelineWaves> shore = holder->AddComponent<Oc_ShorelineWaves>();
    shore->WaterInstance = water;
    if (!co_await shore->RenderShorelineWavesWithFoam(SeaState::ShoreAreaSize, SeaState::ShoreAreaCenter,
                                                      water->WaterGUID())) {
        Log::Error("the shore's waves are missing from the package");
        co_return;
    }
    const Handle<Camera> camera = SceneObject::Find("Camera")->GetComponent<Camera>();
    FrameUpdateRegistry::RegisterUpdate(shore, [=](float) {
        if (shore && camera)
            shore->UpdateLodLevels(camera->GetTransform().Position(), FoamQuality, true, true);
    });
}

/// The robot stands on it, out of the water.
void BuildPier(const Handle<SceneObject>& stage) {
    const Handle<SceneObject> pier = SceneObject::Create("Pier");
    pier->SetParent(stage);
    pier->GetTransform().SetLocalPosition({-1.6f, -0.6f, 0.4f});
    pier->GetTransform().SetLocalScale({1.3f, 2, 2.6f});
    const Handle<MeshRenderer> renderer = pier->AddComponent<MeshRenderer>();
    renderer->mesh = Create<Mesh>(MeshData::Cube());
    renderer->materials = {Create<Material>(Shader::Find("Lit"))};
    renderer->materials[0]->SetColor("_Color", {0.42f, 0.37f, 0.32f});
}

} // namespace

void ShowSea() {
    const Handle<SceneObject> stage = SceneObject::Find("Stage");
    const Handle<WaterSystem> water = MakeWater(stage);
    Oc_Buoyancy::WaterInstance = water;
    StartRipples(water);
    FloatCrate(stage, water);
    BuildPier(stage);
    BuildCoast(stage);
    RaiseShore(water).Forget();
}

} // namespace Sample
