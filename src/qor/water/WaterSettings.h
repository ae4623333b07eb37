#pragma once

#include "engine/core/Curve.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "qor/water/waves/FFT_GPU.h"

namespace Ocq {

/// The fields of a `WaterSystem` that a scene sets. Those of the mesh count when it is next built, all others
/// from the next frame on.
struct WaterSettings {
    enum class FoamAreaType : std::int32_t { Bake = 0, WaveHeight = 1 };
    enum class CameraDistanceType : std::int32_t { Height = 0, Distance = 1 };
    enum class ReflectionModeEnum : std::int32_t { Off = 0, CubemapReflection = 1, ColorOnly = 2 };
    enum class RefractionModeEnum : std::int32_t { Simple = 0 };
    enum class WaterMeshTypeEnum : std::int32_t {
        InfiniteOcean = 0,
        FiniteBox = 1,
        River = 2,
        CustomMesh = 3
    };
    /// A quality q stands for 4q + 4 quads along a side.
    enum class WaterInfiniteMeshQualityEnum : std::int32_t { _250k = 33, _100k = 21, _25k = 10, _10k = 5 };
    enum class WaterFiniteMeshQualityEnum : std::int32_t {
        _100k = 54,
        _50k = 37,
        _25k = 26,
        _10k = 16,
        _5k = 10,
        _1k = 2
    };

    // Colour
    bool UseWeatherControl =
        false;             ///< Takes wind and transparency from the weather, which also sets the colours.
    float Transparent = 5; ///< How far one sees into the water, in metres.
    float TransPow = 1;
    Engine::Color TurbidityColor{0.039215688f, 0.43137255f, 0.39215687f};
    float Turbidity = 0.25f;
    float ShallowPow = 5;
    float ShallowArea = 1;
    Engine::Color ShallowColor{0.6862745f, 0.88235295f, 0.9411765f};
    Engine::Color FresnelNearColor = Engine::Colors::White;
    float FresnelSSSPow = 1;
    float WaterFadeMulti = 1;
    Engine::Color FakeSSSColor = Engine::Colors::Black;
    float FakeSSSRange = 1;
    Engine::Color LayerColor = Engine::Colors::Black;

    // Waves
    FFT_GPU::SizeSetting FFT_SimulationSize = FFT_GPU::SizeSetting::Size_256;
    std::string StaticHeightMapPath; ///< The baked heights to use while the weather names none.
    float DomainSizeLod1 = 50;       ///< The side of one tile, in metres.
    float DomainSizeLod2 = 100;
    std::int32_t SimulationsLevel = 0; ///< Written by the wave step.
    float WindSpeed = 1;               ///< Metres a second; up to 2 there are no waves.
    float WaveTexRot = 0;              ///< Degrees.
    Engine::Vec2 BaseWaveDir;
    Engine::Vec2 SpecialWaveDir;
    Engine::Vec2 WaveHeightCamRange{50, 60};
    float WindRotation = 0; ///< Degrees.
    float WindTurbulence = 0.75f;
    float TimeScale = 1;
    bool isBakingFFT = false; ///< One step in every frame, however long the frame takes.
    bool isRealtime = true;   ///< False plays the baked wave textures.
    float FPS = 30;
    float LoopDuration = 5;

    // Foam
    Engine::Handle<Engine::Texture> FoamDetial;
    float MaskSize = 120;
    Engine::Handle<Engine::Texture> FoamMask;
    Engine::Color FoamColor = Engine::Colors::White;
    Engine::Vec2 FoamAreaRange{0, 1};
    Engine::Vec2 FoamDistance{0, 1};
    float FoamFade = 0.5f;
    float FoamTilling = 1;
    float EdgeFoamArea = 5;
    float EdgeFoamStrength = 5;
    FoamAreaType FoamAreaT = FoamAreaType::Bake;

    // Reflection and fog. The curves are taken at the camera's height.
    CameraDistanceType CameraDisType = CameraDistanceType::Distance;
    bool UseCustomCamera = false;
    Engine::Handle<Engine::Camera> CustomCamera;
    ReflectionModeEnum ReflectionMode = ReflectionModeEnum::CubemapReflection;
    Engine::Handle<Engine::Texture> ReflectionCube; ///< The sky when there is none.
    float ReflectionScale = 2;
    float ReflectionExposure = 1;
    float ReflectionFresnel = 5;
    float ReflectedSunCloudinessStrength = 0.04f;
    float ReflectedSunStrength = 1;
    bool ReflectedCustomSunDir = false;
    Engine::Vec3 ReflectedSunDir; ///< Towards the sun.
    Engine::Color ReflectedDayColor = Engine::Colors::White;
    Engine::Curve SpecularSSSArea = Engine::Curve::Constant(0, 1000, 25);
    Engine::Color SpecularColor = Engine::Colors::White;
    Engine::Color SpecularSSSColor = Engine::Colors::White;
    Engine::Curve SpecularSSSStrength = Engine::Curve::Constant(0, 1000, 1);
    Engine::Curve FogDistance = Engine::Curve::Constant(0, 1000, 1);
    Engine::Vec2 FogEdgeArea{0.05f, 0.9f};
    Engine::Color FogColor = Engine::Colors::White;
    bool ShadowOn = false;

    // Mesh
    WaterMeshTypeEnum WaterMeshType = WaterMeshTypeEnum::InfiniteOcean;
    Engine::Handle<Engine::Mesh> CustomMesh;
    WaterInfiniteMeshQualityEnum InfiniteMeshQuality = WaterInfiniteMeshQualityEnum::_100k;
    WaterFiniteMeshQualityEnum FiniteMeshQuality = WaterFiniteMeshQualityEnum::_50k;
    Engine::Vec3 MeshSize{10, 10, 10};

    // Stored for editing tools; nothing here reads them.
    RefractionModeEnum RefractionMode = RefractionModeEnum::Simple;
    bool SplineMeshInEditMode = false;
    float RiverSplineNormalOffset = 1;
    std::int32_t RiverSplineVertexCountBetweenPoints = 20;
    bool ShowColorSettings = true;
    bool ShowWaves = true;
    bool ShowFoamSettings = false;
    bool ShowReflectionSettings = false;
    bool ShowExpertReflectionSettings = false;
    bool ShowRefractionSettings = false;
    bool ShowMeshSettings = false;
};

} // namespace Ocq
