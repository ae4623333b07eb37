/*
 * Runs one body of water: builds its mesh and material, decides whether a camera sees it, and
 * drives waves and shader parameters. OnEnable hooks into the moment before a camera renders; that
 * callback stores the camera, and OnUpdate does nothing until one is stored. The first update then
 * creates the common resources, with the mesh chosen by WaterMeshType. OnDisable unhooks and
 * releases them, and a later update builds them anew. The tagged water, the list of visible waters
 * and the weather values are shared by all instances.
 */
#include "qor/water/WaterSystem.h"

#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/meshes/Oc_MeshGenerator.h"
#include "qor/water/meshes/Ocq_SplineMesh.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_CoreUtils.h"
#include "qor/water/support/Ocq_RTHandles.h"
#include "qor/water/support/Ocq_Settings.h"
#include "qor/water/support/Ocq_ShaderConstants.h"
#include "qor/water/waves/Ocq_FFT_ToHeightMap.h"

using namespace Engine;

namespace Ocq {
namespace {

constexpr std::string_view HolderName = "TemporaryWaterResources";

struct Statics {
    Handle<WaterSystem> tagged;
    std::string seaHeightDataName;
    std::vector<Handle<WaterSystem>> visible;
    bool isRTHandleInitialized = false;
};

Statics& GetStatics() {
    static Base::Immortal<Statics> statics;
    return *statics;
}

Handle<WaterSystem> FindTaggedWater() {
    for (const Handle<SceneObject>& object : FindObjects<SceneObject>())
        if (object->IsActive() && !object->IsBeingDestroyed() && object->Tag() == WaterSystem::WaterSystemTag)
            return object->GetComponent<WaterSystem>();
    return nullptr;
}

Handle<SceneObject> CreateChild(std::string_view name, const Handle<SceneObject>& parent) {
    const Handle<SceneObject> child = SceneObject::Create(std::string(name));
    child->SetHiding(Hiding::HiddenAndUnsaved);
    child->SetParent(parent, Keep::LocalPose);
    return child;
}

// For the default ocean quality _100k, 21, this gives 88 quads a side; for the default box quality
// _50k, 37, it gives 152.
int QuadsFor(auto quality) {
    return static_cast<int>(quality) * 4 + 4;
}

} // namespace

// A reference into GetStatics, which builds its object on the first call, so this works whatever
// order static data is set up in.
Handle<WaterSystem>& WaterSystem::Ins = GetStatics().tagged;
float WaterSystem::WeatherWindSpeed = 1;
float WaterSystem::WaterTransparent = 5;
float WaterSystem::WaterTransparentPow = 1;
std::string& WaterSystem::WeatherSeaHeightDataName = GetStatics().seaHeightDataName;

std::vector<Handle<WaterSystem>>& WaterSystem::ActiveWaterInstances() {
    return GetStatics().visible;
}

Bounds WaterSystem::WorldSpaceBounds() const {
    if (!_waterMeshRenderer)
        return {WaterWorldPosition(), Vec3(1)};
    Bounds bounds = _waterMeshRenderer->WorldBounds();
    // Waves rise above the flat mesh, so the box grows with their height; without it
    // OnBeforeCamera could drop water whose crests alone are in view.
    bounds.size += Vec3(0, CurrentMaxWaveHeight(), 1);
    return bounds;
}

const std::string& WaterSystem::WaterGUID() const {
    if (_waterGUID.empty())
        Log::Error("Water GUID is empty ");
    return _waterGUID;
}

void WaterSystem::AddMaterialToWaterRendering(const Handle<Material>& material) {
    if (material && std::ranges::count(waterSharedMaterials, material) == 0)
        waterSharedMaterials.push_back(material);
}

void WaterSystem::RemoveMaterialFromWaterRendering(const Handle<Material>& material) {
    // The copy matters: the argument may be an element of this very list, and erasing moves
    // elements while it is still being compared.
    std::erase(waterSharedMaterials, Handle<Material>(material));
}

Handle<Transform> WaterSystem::WaterMeshTransform() const {
    return m_WaterMeshObject ? &m_WaterMeshObject->GetTransform() : nullptr;
}

Vec3 WaterSystem::WaterMeshWorldPosition() const {
    return m_WaterMeshObject ? m_WaterMeshObject->GetTransform().Position() : WaterWorldPosition();
}

Vec3 WaterSystem::WaterWorldPosition() const {
    return GetTransform().Position();
}

Handle<Ocq_SplineMesh> WaterSystem::splineMesh() {
    // Made on first request. The component lives on the holder object, so before
    // InitializeCommonResources has run the result is null.
    if (!_splineMesh && _tempObject)
        _splineMesh = _tempObject->AddComponent<Ocq_SplineMesh>();
    return _splineMesh;
}

void WaterSystem::OnEnable() {
    Ins = FindTaggedWater();
    if (!std::exchange(GetStatics().isRTHandleInitialized, true)) {
        const glm::ivec2 size = Ocq_CoreUtils::GetScreenSizeLimited();
        Ocq_RTHandles::Initialize(size.x, size.y, false, MSAASamples::None);
    }
    // Captures a handle rather than a bare this, so that a call after the component is gone finds
    // null and does nothing.
    m_BeforeCamera =
        Camera::BeforeRender().Add([self = Handle<WaterSystem>(this)](const Handle<Camera>& camera) {
            if (self && self->IsRunning() && camera)
                self->OnBeforeCamera(camera);
        });
}

void WaterSystem::OnDisable() {
    Ins = FindTaggedWater();
    std::erase(ActiveWaterInstances(), Handle<WaterSystem>(this));
    Camera::BeforeRender().Remove(m_BeforeCamera);
    ReleaseCommonResources();
    OnWaterRelease.Raise();
}

void WaterSystem::OnBeforeCamera(const Handle<Camera>& camera) {
    if (!Ocq_CoreUtils::CanRenderWaterForCurrentCamera(*camera))
        return;
    // Before the first build there is no mesh to test, so the camera is accepted unseen; OnUpdate
    // needs it to start the build. Afterwards a camera that misses the water returns early and
    // leaves the previous one in _currentCamera.
    if (isWaterCommonResourcesInitialized) {
        m_IsWaterVisible = camera->GetFrustum().Intersects(WorldSpaceBounds());
        const Handle<WaterSystem> self = this;
        if (!m_IsWaterVisible) {
            std::erase(ActiveWaterInstances(), self);
            return;
        }
        if (std::ranges::count(ActiveWaterInstances(), self) == 0)
            ActiveWaterInstances().push_back(self);
    }
    _currentCamera = camera;
}

void WaterSystem::OnUpdate() {
    if (!_currentCamera)
        return;
    const bool isOcean = WaterMeshType == WaterMeshTypeEnum::InfiniteOcean;
    GetTransform().SetLocalScale(Vec3(1));
    if (isOcean)
        GetTransform().SetLocalRotation({});
    if (!isWaterCommonResourcesInitialized)
        InitializeCommonResources();
    UpdateAmbientLight();
    if (isOcean)
        UpdateInfiniteWaterMeshPosition(_currentCamera, WaterMeshTransform());
    RenderWaves();
    UpdateShaderParameters();
}

void WaterSystem::InitializeCommonResources() {
    if (!_tempObject) {
        // A clone brings a copy of its original's.
        Destroy(Owner()->FindChild(HolderName));
        _tempObject = CreateChild(HolderName, Owner());
    }
    std::erase_if(waterSharedMaterials, [](const Handle<Material>& material) { return !material; });

    m_WaterMeshObject = CreateChild("WaterMesh", _tempObject);
    m_WaterMeshObject->SetLayer(Ocq_Settings::Water::WaterLayer);
    m_WaterMeshObject->GetTransform().SetRotation({});
    _waterMeshRenderer = m_WaterMeshObject->AddComponent<MeshRenderer>();
    InitializeWaterMaterial();
    (void)InitializeOrUpdateMesh();
    // The mesh call above is not awaited. A river's mesh may arrive later, but the flag is set now
    // so that the next update does not build again.
    isWaterCommonResourcesInitialized = true;
}

void WaterSystem::ReleaseCommonResources() {
    for (Handle<FFT_GPU>& simulation : m_Simulations)
        if (const Handle<FFT_GPU> released = std::exchange(simulation, nullptr))
            released->Release();
    if (const Handle<Ocq_FFT_ToHeightMap> released = std::exchange(_fft_HeightData, nullptr))
        released->Release();
    // A custom mesh is an input, not made here. Letting go of it keeps SafeDestroy from destroying
    // it.
    if (WaterMeshType == WaterMeshTypeEnum::CustomMesh || m_WaterMesh == CustomMesh)
        m_WaterMesh = nullptr;
    Oc_Extensions::SafeDestroy(m_WaterMaterial, m_WaterMesh, m_WaterMeshObject, _tempObject);
    _waterMeshRenderer = nullptr;
    _splineMesh = nullptr;
    waterSharedMaterials.clear();
    isWaterCommonResourcesInitialized = false;
    UnloadUnusedAssets();
}

void WaterSystem::InitializeWaterMaterial() {
    // Takes the old material off the list while its handle can still be matched; then the new one
    // takes its place.
    RemoveMaterialFromWaterRendering(m_WaterMaterial);
    Oc_Extensions::SafeDestroy(m_WaterMaterial);
    m_WaterMaterial = Ocq_CoreUtils::CreateMaterial(Ocq_ShaderConstants::ShaderNames::WaterShaderName);
    AddMaterialToWaterRendering(m_WaterMaterial);
    _waterMeshRenderer->materials = {m_WaterMaterial};
}

Task<> WaterSystem::InitializeOrUpdateMesh() {
    // The spline component refills its mesh in place, so that one must stay.
    const bool isRiverMesh = _splineMesh && m_WaterMesh == _splineMesh->CurrentMesh();
    if (WaterMeshType != WaterMeshTypeEnum::CustomMesh && m_WaterMesh != CustomMesh && !isRiverMesh)
        Oc_Extensions::SafeDestroy(m_WaterMesh);

    if (WaterMeshType == WaterMeshTypeEnum::InfiniteOcean)
        InitializeInfiniteMesh();
    else if (WaterMeshType == WaterMeshTypeEnum::FiniteBox)
        InitializeFiniteMesh();
    else if (WaterMeshType == WaterMeshTypeEnum::River)
        co_await InitializeRiverMesh();
    else
        ShowMesh(CustomMesh);
}

void WaterSystem::InitializeOrUpdateCustomMesh() {
    if (CustomMesh)
        ShowMesh(CustomMesh);
}

void WaterSystem::InitializeInfiniteMesh() {
    const Handle<Camera> camera = Camera::Main();
    // Reaches to the main camera's far plane but never below 100: a far plane of 50 gives 100, one
    // of 5000 stays 5000, and without a camera it is 2000.
    _lastInfiniteMeshSize = std::max(camera ? camera->farPlane : 2000.0f, 100.0f);
    ShowMesh(Oc_MeshGenerator::GenerateOceanPlane(Ocq_Settings::Water::MeshChunkSize * 2,
                                                  QuadsFor(InfiniteMeshQuality), _lastInfiniteMeshSize));
}

void WaterSystem::InitializeFiniteMesh() {
    ShowMesh(Oc_MeshGenerator::GenerateFinitePlane(QuadsFor(FiniteMeshQuality), MeshSize));
}

Task<> WaterSystem::InitializeRiverMesh() {
    const Handle<WaterSystem> self = this;
    const Handle<Ocq_SplineMesh> spline = splineMesh();
    const Handle<Mesh> mesh = co_await spline->CreateMeshFromSpline(WaterGUID());
    // The wait leaves time for the water to be destroyed or to change its type, so both are tested
    // again before the mesh is shown.
    if (self && spline == _splineMesh && WaterMeshType == WaterMeshTypeEnum::River)
        ShowMesh(mesh);
}

void WaterSystem::ShowMesh(Handle<Mesh> mesh) {
    _waterMeshRenderer->mesh = mesh;
    // An ocean mesh may have been moved after the camera, so a new mesh starts at the origin of
    // its parent again.
    _waterMeshRenderer->GetTransform().SetLocalPosition({});
    m_WaterMesh = std::move(mesh);
}

void WaterSystem::UpdateInfiniteWaterMeshPosition(const Handle<Camera>& camera,
                                                  const Handle<Transform>& meshTransform) const {
    // While playing, the sea follows game cameras, otherwise the scene view, so cameras of other
    // types do not drag it along.
    const CameraType followed = Application::Facts().isPlaying ? CameraType::Game : CameraType::SceneView;
    if (!camera || !meshTransform || camera->type != followed)
        return;
    const Vec3 position = meshTransform->Position();
    Vec3 below = camera->GetTransform().Position();
    // Height is taken from the mesh, so only horizontal distance counts: for a mesh at (0, 0, 0)
    // and a camera at (3, 30, 4) it is 5. Smaller moves than the set step are ignored, then the
    // mesh jumps below the camera.
    below.y = position.y;
    if (glm::distance(position, below) >= Ocq_Settings::Water::UpdatePositionEveryMeters)
        meshTransform->SetPosition(below);
}

} // namespace Ocq
