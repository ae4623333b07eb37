#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Oc_WaterOrthoDepth.h"
#include "qor/water/support/TexturePack.h"

#include <array>
#include <map>

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// Waves that break along a shore, and the foam that they throw up.
///
///     auto shore = object->AddComponent<Oc_ShorelineWaves>();
///     shore->WaterInstance = water;
///     co_await shore->RenderShorelineWavesWithFoam(512, areaCenter, water->WaterGUID());
///     ...                                          // then in every frame:
///     shore->UpdateLodLevels(camera->GetTransform().Position(), 0, true, true);
///
/// A water keeps a list of waves and two pairs of baked maps of its shore area, which tell the water's shader
/// which wave covers each place and where inside it that lies; even and odd wave IDs go to different maps, so
/// that neighbours may overlap. Each wave gets a foam object with eight levels of detail, whose particles the
/// GPU moves. The editing side bakes the maps, and a depth map of the area, from the list.
///
/// The component owns every texture, mesh, material and object that it makes, and releases them when it is
/// disabled or `Release` is called. Main thread only; one render or bake at a time.
class Oc_ShorelineWaves final : public Engine::Component {
public:
    using Status = Oc_Extensions::AsyncInitializingStatusEnum;
    using OrthoDepthParams = Oc_WaterOrthoDepth::OrthoDepthParams;

    class ShorelineWaveInfo {
    public:
        std::int32_t ID = 0; ///< Even and odd IDs are baked into different maps.
        float PositionX = 0;
        float PositionZ = 0;
        float EulerRotation = 0; ///< About the vertical, in degrees.
        float ScaleX = 14;       ///< Width, height and depth, in metres.
        float ScaleY = 4.5f;
        float ScaleZ = 16;
        float TimeOffset = 0;
        float DefaultScaleX = 14; ///< The size that the foam was made for.
        float DefaultScaleY = 4.5f;
        float DefaultScaleZ = 16;
    };

    class ShorelineData {
    public:
        std::vector<ShorelineWaveInfo> ShorelineWaves;
    };

    /// The foam of one wave. Only `LodObjects[ActiveLod]` shows, but for one call after a change.
    struct CustomLod {
        Engine::Handle<Engine::SceneObject> Parent;
        std::array<Engine::Handle<Engine::SceneObject>, 8> LodObjects;
        std::array<Engine::Handle<Engine::SceneObject>, 8> ShadowObjects;
        Engine::Vec3 Position;
        int ActiveLod = -1;
    };

    /// Collects quads that carry values in their texture coordinates, for one mesh.
    class DataQuadsMesh {
    public:
        explicit DataQuadsMesh(Engine::Handle<Engine::Mesh> mesh) : m_Mesh(std::move(mesh)) {}

        /// The unit square in the XY plane, moved, turned and scaled. Each value goes to all four corners.
        void WriteDataQuad(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 scale, Engine::Vec2 uv2,
                           Engine::Vec2 uv3, Engine::Vec2 uv4);
        /// Puts the quads into the mesh, whose bounds then cover any place.
        void Apply();

        std::vector<Engine::Vec3> vertices;
        std::vector<std::uint32_t> triangles;
        std::vector<Engine::Vec3> uv, uv2, uv3, uv4;
        std::uint32_t vertOffset = 0;

    private:
        Engine::Handle<Engine::Mesh> m_Mesh;
    };

    static constexpr int VATMeshMaxParticlesCount = 385871;
    static constexpr float nearPlaneDepth = Oc_WaterOrthoDepth::NearPlane;
    static constexpr float farPlaneDepth = Oc_WaterOrthoDepth::FarPlane;
    static constexpr float GlobalTimeOffsetMultiplier = 34;
    static constexpr float GlobalTimeSpeedMultiplier = 1;
    static constexpr float UpdateEachSeconds = 0.5f;

    Engine::Handle<WaterSystem> WaterInstance;

    // By level of detail: the particles' extra size, and from which distance each level is chosen at the
    // qualities 0, 1 and 2.
    std::array<float, 8> LodFoamSize{0, 0.02f, 0.045f, 0.07f, 0.11f, 0.15f, 0.22f, 0.3f};
    std::array<float, 8> LodDistances_High{40, 43, 46, 50, 54, 60, 70, 90};
    std::array<float, 8> LodDistances_Medium{20, 25, 30, 35, 40, 45, 50, 70};
    std::array<float, 8> LodDistances_Low{10, 13, 16, 20, 24, 30, 40, 60};

    // Read once and shared by all waters: the breaking wave's displacement and normals, and the particles'
    // paths, their lookup and their jitter.
    Engine::Handle<Engine::Texture> WaveDisplacement;
    Engine::Handle<Engine::Texture> WaveNormal;
    Engine::Handle<Engine::Texture> VAT_Position;
    Engine::Handle<Engine::Texture> VAT_RangeLookup;
    Engine::Handle<Engine::Texture> VAT_Offset;
    std::array<Engine::Handle<Engine::Mesh>, 8> VAT_Mesh_Lod;

    // This water's maps as read from its files, and as baked. A target that holds a bake wins over a file.
    Engine::Handle<Engine::Texture> WaveMap1, WaveMap2, WaveDataMap1, WaveDataMap2, DepthMap;
    TemporaryRenderTexture WaveRT1, WaveRT2, DataRT1, DataRT2, DepthRT;
    std::shared_ptr<OrthoDepthParams> DepthParams;

    Status StatushorelineDataLoadStatus() const { return m_Status; }

    static void RegisterTypes(Base::Assembly& assembly);

    /// Reads the wave list at the first call; later calls give what is held, which is nothing while the first
    /// one reads. Without a file the list is empty.
    Engine::Task<std::shared_ptr<ShorelineData>> GetShorelineData(std::string GUID);

    /// Shows the waves on the square of side `shorelineAreaSize` around `shorelineAreaPos`. False when there
    /// are none. Throws `NullReferenceError` without a `WaterInstance`.
    Engine::Task<bool> RenderShorelineWavesWithFoam(int shorelineAreaSize, Engine::Vec3 shorelineAreaPos,
                                                    std::string GUID);

    /// Call in every frame. Chooses the levels of detail at most twice a second; `qualityLevel`, from 0 to
    /// 7, is also the lowest level shown.
    void UpdateLodLevels(Engine::Vec3 camPos, int qualityLevel, bool foamCastShadows,
                         bool foamReceiveShadows);

    void InitializeMaterials();
    /// Reads only what is missing, but the depth record always.
    Engine::Task<> InitializeShorelineResources(std::string GUID);
    Engine::Task<> InitialiseShorelineEditorResources(std::string GUID);

    /// One triangle for each particle, which carries its number at the finest level in the third texture
    /// coordinate.
    static Engine::Handle<Engine::Mesh> CreateVATMesh(int maxParticlesCount, Engine::Vec3 size, int lodLevel);

    void ClearFoam();
    /// Also deletes the water's shore files.
    void ClearShorelineWavesWithFoam(std::string_view GUID);
    void ReleaseEditorResources();
    /// The list stays empty afterwards: the component shows no waves again.
    void Release();

    // The editing side.

    /// Bakes the maps of the square of side `areaSize` around `shorelineAreaPos`, and its depths at
    /// `curvedSurfacesQualityScale` times their resolution.
    Engine::Task<> BakeWavesToTexture(int areaSize, Engine::Vec3 shorelineAreaPos,
                                      float curvedSurfacesQualityScale, Engine::Vec3 waterPos,
                                      std::string GUID);
    void SaveWavesToDataFolder(std::string_view GUID);
    /// An empty folder stands for the data root. Keeps the stored list once the component was released.
    void SavesWavesParamsToDataFolder(std::string_view GUID, std::string_view pathToBakedDataFolder);
    void SaveOrthoDepth(std::string_view GUID);

    const std::map<int, CustomLod>& FoamObjects() const { return m_Foam; }

private:
    void OnDisable() override { Release(); }

    void UpdateShaderParameters();
    void UpdateFoamParameters();
    void SetDepthValues(Engine::Material& material) const;
    void RenderFoam(const std::vector<ShorelineWaveInfo>& waves);
    Engine::Handle<Engine::SceneObject> CreateLodWave(std::string name,
                                                      const Engine::Handle<Engine::SceneObject>& parent,
                                                      const Engine::Handle<Engine::Mesh>& mesh,
                                                      float timeOffset, float lodParticleSize,
                                                      bool useShadows) const;
    Engine::Handle<Engine::Texture> DepthTexture() const;
    Engine::Handle<Engine::RenderTarget> WaveBooks();

    Engine::Handle<Engine::Material> m_BakeMaterial;
    Engine::Handle<Engine::Material> m_FoamMaterial;
    Engine::Handle<Engine::Material> m_FoamShadowMaterial;
    std::array<Engine::Handle<Engine::Mesh>, 2> m_QuadMeshes;
    Engine::Handle<Engine::Camera> m_DepthCamera;
    TexturePack m_WaveMaps{2, 2};
    TexturePack m_WaveBooks{2, 1};
    std::array<Engine::Handle<Engine::Texture>, 2> m_PackedBooks;
    Engine::Handle<Engine::RenderTarget> m_WaveBooksTarget;

    std::map<int, CustomLod> m_Foam;
    std::vector<Engine::Handle<Engine::SceneObject>> m_LodsToSwitchOff;
    float m_LodTimer = 0;
    bool m_LastCastShadows = false;
    int m_LastAreaSize = 0;
    Engine::Vec3 m_LastAreaPos;
    bool m_AreEditorResourcesInitialized = false;
    bool m_AreShorelineResourcesInitialized = false;

    Status m_Status = Status::NonInitialized;
    std::shared_ptr<ShorelineData> m_Data;
    int m_Releases = 0; // Tells a coroutine that its component was released while it waited.
};

} // namespace Ocq
