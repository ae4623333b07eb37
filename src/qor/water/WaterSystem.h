#pragma once

#include "engine/graphics/MeshRenderer.h"
#include "qor/water/WaterSettings.h"
#include "qor/water/waves/Oc_WaterSurfaceData.h"
#include "qor/water/waves/Ocq_FFT_BakeHeightData.h"

#include <map>

namespace Base {
class Assembly;
}

namespace Ocq {

class Ocq_FFT_ToHeightMap;
class Ocq_SplineMesh;

/// One body of water: an ocean that follows the camera, a box, a river or a mesh of your own.
///
///     auto water = SceneObject::Create("Sea")->AddComponent<WaterSystem>();
///     water->WindSpeed = 8;
///
/// It builds what it needs in the frame after a camera has first rendered, and releases it when it is
/// disabled. Other components add their materials to its list to get the same shader values; those stay
/// theirs. Main thread only.
class WaterSystem final : public Engine::Component, public WaterSettings {
public:
    using Materials = std::vector<Engine::Handle<Engine::Material>>;

    static constexpr std::string_view WaterSystemTag = "Water";
    static constexpr std::string_view HeightConfigFilename = "Assets/Q7/Res/WaterSystem/HeightCfg/{0}.bytes";

    /// The water on the first object tagged `WaterSystemTag`, as of the last time that any was enabled or
    /// disabled.
    static Engine::Handle<WaterSystem>& Ins;

    // The weather. The first three count for waters with `UseWeatherControl`, the name for all.
    static float WeatherWindSpeed;
    static float WaterTransparent;
    static float WaterTransparentPow;
    static std::string& WeatherSeaHeightDataName;

    /// Those that the last camera saw.
    static std::vector<Engine::Handle<WaterSystem>>& ActiveWaterInstances();

    static void RegisterType(Base::Assembly& assembly);

    /// Raised after disabling has released everything.
    Base::Event<> OnWaterRelease;

    float GetWindSpeed() const { return UseWeatherControl ? WeatherWindSpeed : WindSpeed; }
    float GetTranparent() const { return UseWeatherControl ? WaterTransparent : Transparent; }
    float GetWaterTransparentPow() const { return UseWeatherControl ? WaterTransparentPow : TransPow; }
    float CurrentMaxWaveHeight() const { return Engine::Clamp01(GetWindSpeed() / 15) * 10; }
    Engine::Bounds WorldSpaceBounds() const;
    bool IsWaterVisible() const { return m_IsWaterVisible; }
    bool IsEditorAllowed() const { return static_cast<bool>(_tempObject); }

    /// Names this water's data folders. An empty one is logged.
    const std::string& WaterGUID() const;
    void SetWaterGUID(std::string guid) { _waterGUID = std::move(guid); }

    /// The camera height for the curves, unless `UseCustomCamera` is on.
    void SyncCameraData(bool isValid, float heightY) { m_BindCameraPositionY = isValid ? heightY : 0; }

    // Surface queries. They read baked heights by the wave clock, and never wait for the GPU.

    /// Loads the set of heights that is named now, if need be. `isEmpty` always becomes false.
    Oc_WaterSurfaceData GetWaterSurfaceData(Engine::Vec3 worldPosition, bool& isEmpty);
    /// Uses the set of the last query.
    Oc_WaterSurfaceData GetStaticWaterSurfaceData(Engine::Vec3 worldPosition, bool& isEmpty) const;
    std::shared_ptr<Ocq_FFT_BakeHeightData> GetBakedHeightData();
    /// Throw `InvalidOperationError` without a set that has frames.
    int GetSampleFrameIndex() const { return GetSampleFrameIndex(totalTime); }
    int GetSampleFrameIndex(float time) const;
    void DestroyAllBakedHeightData();

    // Heights read back from the GPU; see `Ocq_FFT_ToHeightMap`.

    void UpdateFFT_HeightData();
    bool IsBuoyancyDataReadCompleted() const { return isBuoyancyDataReadCompleted; }
    void EnableBuoyancyRendering() { isBuoyancyDataReadCompleted = false; }
    void DisableBuoyancyRendering() { isBuoyancyDataReadCompleted = false; }

    // The shared materials.

    void AddMaterialToWaterRendering(const Engine::Handle<Engine::Material>& material);
    void RemoveMaterialFromWaterRendering(const Engine::Handle<Engine::Material>& material);
    Materials& GetWaterRenderingMaterials() { return waterSharedMaterials; }

    template <class Visit>
    void ForEachMaterial(Visit visit) const {
        for (const Engine::Handle<Engine::Material>& material : waterSharedMaterials)
            if (material)
                visit(*material);
    }

    // What the water has built; all null before that.

    const Engine::Handle<Engine::Material>& WaterMaterial() const { return m_WaterMaterial; }
    const Engine::Handle<Engine::Mesh>& WaterMesh() const { return m_WaterMesh; }
    const Engine::Handle<Engine::SceneObject>& WaterMeshObject() const { return m_WaterMeshObject; }
    const Engine::Handle<Engine::SceneObject>& WaterTemporaryObject() const { return _tempObject; }
    Engine::Handle<Engine::Transform> WaterMeshTransform() const;
    Engine::Vec3 WaterMeshWorldPosition() const;
    Engine::Vec3 WaterWorldPosition() const;

    /// Each is added to the temporary object at its first use.
    Engine::Handle<FFT_GPU> fft_lod0() { return Simulation(FFT_GPU::LodPrefix::LOD0); }
    Engine::Handle<FFT_GPU> fft_lod1() { return Simulation(FFT_GPU::LodPrefix::LOD1); }
    Engine::Handle<FFT_GPU> fft_lod2() { return Simulation(FFT_GPU::LodPrefix::LOD2); }
    Engine::Handle<Ocq_FFT_ToHeightMap> fft_HeightData();
    Engine::Handle<Ocq_SplineMesh> splineMesh();

    // The steps of building and of a frame.

    /// Builds the mesh that the settings describe; a river may take some frames.
    Engine::Task<> InitializeOrUpdateMesh();
    void InitializeOrUpdateCustomMesh();
    void InitializeFiniteMesh();
    Engine::Task<> InitializeRiverMesh();
    void InitializeWaterMaterial();
    void UpdateInfiniteWaterMeshPosition(const Engine::Handle<Engine::Camera>& camera,
                                         const Engine::Handle<Engine::Transform>& meshTransform) const;
    void UpdateShaderParameters();

    /// Runs at most one wave step.
    void RenderWaves();
    float WaveTime() const { return totalTime; }

    void SimulationLevel1(float windTurbulence, float stepLength) {
        SimulateLevel(1, windTurbulence, stepLength);
    }
    void SimulationLevel2(float windTurbulence, float stepLength) {
        SimulateLevel(2, windTurbulence, stepLength);
    }
    void SimulationLevel3(float windTurbulence, float stepLength) {
        SimulateLevel(3, windTurbulence, stepLength);
    }
    void SimulationLevel4(float windTurbulence, float stepLength) {
        SimulateLevel(4, windTurbulence, stepLength);
    }

    /// Start loading a level's baked frames anew, which restarts the wave clock.
    void InitFFTTextureLod1() { InitBakedLevel(1); }
    void InitFFTTextureLod2() { InitBakedLevel(2); }
    void InitFFTTextureLod3() { InitBakedLevel(3); }
    void InitFFTTextureLod4() { InitBakedLevel(4); }
    void ClearFFTTextureLod1() { m_BakedLevels[0].reset(); }
    void ClearFFTTextureLod2() { m_BakedLevels[1].reset(); }
    void ClearFFTTextureLod3() { m_BakedLevels[2].reset(); }
    void ClearFFTTextureLod4() { m_BakedLevels[3].reset(); }

    /// Loads one frame now and then two in each frame, until one is missing or the level's tables are gone.
    Engine::Task<> LoadTextures(FFT_GPU::LodPrefix lod, FFT_GPU::TextureType type);

    static void UpdateMaterialParameters(int slot, float domainSize, Engine::Material& material,
                                         const Engine::Handle<Engine::Texture>& displacement,
                                         const Engine::Handle<Engine::Texture>& normal,
                                         const Engine::Handle<Engine::Texture>& foam);

private:
    struct BakedLevel;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { DestroyAllBakedHeightData(); }
    void OnUpdate() override;
    void OnBeforeCamera(const Engine::Handle<Engine::Camera>& camera);

    void InitializeCommonResources();
    void ReleaseCommonResources();
    void InitializeInfiniteMesh();
    void ShowMesh(Engine::Handle<Engine::Mesh> mesh);
    void UpdateAmbientLight() const;

    void UploadColors(Engine::Material& material) const;
    void UploadCameraHeight(Engine::Material& material) const;
    void UploadSurface(Engine::Material& material) const;
    void UploadWaves(Engine::Material& material) const;
    void UploadReflection(Engine::Material& material) const;

    Engine::Handle<FFT_GPU> Simulation(FFT_GPU::LodPrefix slot);
    bool IsStepDue(float step);
    void SimulateLevel(int level, float turbulence, float step);
    void PlayBakedLevel(int level, float step);
    void InitBakedLevel(int level);
    void TryGetBakedHeightData();

    std::string _waterGUID;
    Engine::Handle<Engine::Camera> _currentCamera;
    Base::EventToken m_BeforeCamera{};
    float m_BindCameraPositionY = 0;
    bool m_IsWaterVisible = false;

    bool isWaterCommonResourcesInitialized = false;
    Engine::Handle<Engine::SceneObject> _tempObject;
    Engine::Handle<Engine::SceneObject> m_WaterMeshObject;
    Engine::Handle<Engine::MeshRenderer> _waterMeshRenderer;
    Engine::Handle<Engine::Material> m_WaterMaterial;
    Engine::Handle<Engine::Mesh> m_WaterMesh;
    Engine::Handle<Ocq_SplineMesh> _splineMesh;
    Materials waterSharedMaterials;
    float _lastInfiniteMeshSize = 0;

    std::array<Engine::Handle<FFT_GPU>, 3> m_Simulations;
    std::array<std::shared_ptr<BakedLevel>, 4> m_BakedLevels;
    double lastTime = 0;
    float deltaTempTime = 0;
    float totalTime = 0;

    Engine::Handle<Ocq_FFT_ToHeightMap> _fft_HeightData;
    bool isBuoyancyDataReadCompleted = false;
    std::map<std::string, std::shared_ptr<Ocq_FFT_BakeHeightData>> m_AllHeightDatas;
    std::shared_ptr<Ocq_FFT_BakeHeightData> m_BakeHeightData;
};

} // namespace Ocq
