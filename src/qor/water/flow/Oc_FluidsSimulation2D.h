#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Component.h"
#include "qor/water/support/TemporaryRenderTexture.h"
#include "qor/water/support/TexturePack.h"

#include <array>

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// Currents and foam that drift over the water, simulated on the GPU in two squares that follow the camera:
/// a near one, and around it one three times as large that gives the near one its edges. A prebaked state
/// seeds them whenever their targets are made; a top-down depth map tells them where the bottom is.
///
///     fluids->WaterInstance = water;
///     fluids->AddMaterialsToWaterRendering(water->GetWaterRenderingMaterials());
///     co_await fluids->ReadPrebakedSimulation(water->WaterGUID());
///     // then, in every frame:
///     fluids->RenderFluids(camera, position, 40, 256, 1, 1, water->WaterGUID());
///
/// The results are global shader values, read by the water's shader. Main thread only. Everything it made is
/// released when it is disabled.
class Oc_FluidsSimulation2D final : public Engine::Component {
public:
    /// One state of one square: velocity, foam and open water in `DataRT`, the foam alone in `FoamRT`.
    class FluidsData {
    public:
        TemporaryRenderTexture DataRT;
        TemporaryRenderTexture FoamRT;
        Engine::DrawTargets MRT;
    };

    static constexpr int AreaSizeMultiplierLod1 = 3;
    static constexpr float nearPlaneDepth = -2;
    static constexpr float farPlaneDepth = 100;
    /// Steps that read the prebaked state after the targets have been made.
    static constexpr int PrebakedSteps = 10;

    static void RegisterType(Base::Assembly& assembly);

    Engine::Handle<WaterSystem> WaterInstance;
    Engine::Handle<Engine::Texture> depth_tex;
    Engine::Handle<Engine::Texture> foamTex;
    Engine::Handle<Engine::Texture> prebakedFluidsTex2D;
    Engine::Handle<Engine::RenderTarget> prebakedFluidsRT; ///< Written by the last prebake step.

    /// Must run before any step.
    void AddMaterialsToWaterRendering(std::vector<Engine::Handle<Engine::Material>>& waterShaderMaterials);
    /// False when there is no prebaked file, or it cannot be read.
    Engine::Task<bool> ReadPrebakedSimulation(std::string GUID);
    /// One step, in every frame. Does nothing without a prebaked state or the material. Throws
    /// `OutOfRangeError` for an area or resolution that is not above 0, or a resolution above the largest
    /// texture.
    void RenderFluids(const Engine::Handle<Engine::Camera>& currentCamera, Engine::Vec3 waterPosition,
                      int areaSize, int resolution, float flowSpeed, float foamStrength, std::string GUID);

    // Editing: prebaking the state of a fixed area, which should be that of the depth map.

    /// One step of the prebake. Does nothing without the material.
    void PrebakeSimulation(Engine::Vec3 waterPosition, int areaSize, int resolution, float flowSpeed,
                           float foamStrength, std::string guid);
    /// Converts the last prebake step for saving, and ends the prebake. Throws `InvalidOperationError` when
    /// there has been none. Writing the file is the editing tools' business.
    void SavePrebakedSimulation(std::string GUID);
    /// Has the depth read again at the next step. Rendering and saving it is the editing tools' business.
    void SaveOrthoDepth(std::string GUID, Engine::Vec3 position, int areaSize, int texSize);

    /// Safe at any time.
    void Release();

    const Engine::Handle<Engine::Material>& FluidsMaterial() const { return fluidsMaterial; }
    /// 0 and 1 are the far square's pair, 2 and 3 the near one's. Null before the first step.
    const FluidsData* GetFluidsData(int index) const { return fluidsData.at(index).get(); }
    int FrameNumber() const { return frameNumber; }
    bool IsDepthTextureInitialized() const { return isDepthTextureInitialized; }

private:
    void OnDisable() override { Release(); }

    FluidsData& RenderFluidLod(FluidsData& data1, FluidsData& data2, float flowSpeedMultiplier,
                               float areaSize, float foamTexelOffset, Engine::Vec3 offset,
                               Engine::Vec3 worldPos, const Engine::Handle<Engine::RenderTarget>& nextLod);
    static Engine::Vec3 RayToWaterPos(const Engine::Camera& camera, float height);
    void InitializeTextures(int width, int height);
    void LoadFoamTexture();
    Engine::Task<> LoadDepthTexture(std::string GUID);
    void PackMaps();
    void PrepareStep(int areaSize, int resolution, float flowSpeed, const std::string& guid);
    Engine::Vec3 Jittered(Engine::Vec3 position, float distance);

    std::array<std::unique_ptr<FluidsData>, 4> fluidsData;
    Engine::Handle<Engine::Material> fluidsMaterial; // Also holds the step's values.
    Engine::Handle<Engine::ComputeShader> m_StepKernels;
    std::optional<Engine::Vec3> lastPosition;
    std::optional<Engine::Vec3> lastPosition_lod1;
    int frameNumber = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    float currentJitterOffsetTime = 0;
    bool isDepthTextureInitialized = false;
    int m_Releases = 0;
    TexturePack m_Maps{2, 2}; // The data of the near and far squares, then their foam.
};

} // namespace Ocq
