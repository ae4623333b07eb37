#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "qor/water/support/TemporaryRenderTexture.h"

#include <optional>

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// Ripples on `WaterInstance`, simulated on the GPU over a square that follows the camera. Each interactor
/// nearby (`Oc_InteractWithWater`) pushes the water where it touches it, and rain can dot it with drops.
///
///     auto ripples = water->Owner()->AddComponent<Oc_DynamicWaves>();
///     ripples->WaterInstance = water;
///     // then, once in each rendered frame:
///     ripples->RenderWaves(camera, 60, 20, 32, 0.4f, 0);
///
/// Each call is one step of the simulation. Disabling or `Release` frees all that it made; the next call
/// starts again from calm water. Main thread only.
class Oc_DynamicWaves final : public Engine::Component {
public:
    static constexpr std::string_view ShaderName = "Hidden/Pelagord/Ocq/DynamicWaves";
    static constexpr std::string_view RainKeyword = "Oc_USE_RAIN_EFFECT";
    static constexpr int MaxTextureSize = 2048;

    /// One of the three buffers that the steps write in turn.
    struct WavesData {
        TemporaryRenderTexture DataRT;   ///< Heights.
        TemporaryRenderTexture NormalRT; ///< The surface's slope, as x and z of a normal over its y.
        std::array<Engine::Handle<Engine::RenderTarget>, 2> MRT;
        Engine::Vec3 WorldOffset; ///< How far the square had moved, in its sides, when this was written.
        int ID;                   ///< 1, 2 or 3.
    };

    Engine::Handle<WaterSystem> WaterInstance;
    Engine::Handle<Engine::Mesh> GridVBO;
    Engine::Handle<Engine::RenderTarget> rt1; ///< The map of pushes.
    Engine::Handle<Engine::RenderTarget> rt2; ///< The heights written last.
    Engine::Vec3 InteractPos;                 ///< The centre of the square.

    static void RegisterType(Base::Assembly& assembly);

    /// One step over a square of `areaSize` metres with `pixelsPerMeter` texels a metre, up to
    /// `MaxTextureSize`. `propagationSpeed` is the share of a texel's height that reaches its neighbours in a
    /// step, up to 0.5; `rainStrength` runs from 0 to 1. `fps` is not used. Throws `InvalidOperationError`
    /// without a water, and `ArgumentError` for a square without texels.
    void RenderWaves(const Engine::Handle<Engine::Camera>& currentCamera, int fps, int areaSize,
                     int pixelsPerMeter, float propagationSpeed, float rainStrength);

    /// Queues a contact for the next step; `position` is in the world and `size` is its diameter.
    void AddPositionToDrawArray(Engine::Vec3 areaPos, Engine::Vec3 position, float size, float force,
                                float areaSize);

    /// Safe at any time.
    void Release();

    const std::array<std::optional<WavesData>, 3>& wavesData() const { return m_WavesData; }
    const Engine::Handle<Engine::Material>& DynamicWavesMaterial() const { return m_Material; }
    std::size_t DrawCapacity() const { return drawPointsX.size(); }
    int TextureSize() const { return lastWidth; }

private:
    void OnDisable() override { Release(); }

    void InitializeTextures(int width, int height);
    void CreateGridVBO(std::size_t count);
    void IncreaseDrawArray();
    void UpdateVBO(float areaSize);
    void DrawInstancedArrayToTexture(const Engine::Handle<Engine::RenderTarget>& rt,
                                     const Engine::Handle<Engine::Material>& material);
    void UpdateDynamicWavesLod(WavesData& data1, WavesData& data2, WavesData& data3, float areaSize,
                               float pixelSpeed, Engine::Vec3 offset);

    std::array<std::optional<WavesData>, 3> m_WavesData;
    TemporaryRenderTexture dynamicObjectsRT;
    Engine::Handle<Engine::Material> m_Material; // Also holds the values of the step's kernel.
    Engine::Handle<Engine::ComputeShader> m_StepKernels;

    std::vector<float> drawPointsX = std::vector<float>(2);
    std::vector<float> drawPointsY = std::vector<float>(2);
    std::vector<float> drawPointsSize = std::vector<float>(2);
    std::vector<float> drawPointsForce = std::vector<float>(2);
    std::size_t currentDrawIdx = 0;

    int frameNumber = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    Engine::Vec3 lastInteractPos;
    Engine::Vec3 lastInteractOffset;
};

} // namespace Ocq
