#pragma once

#include "base/Event.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Component.h"
#include "qor/water/support/TemporaryRenderTexture.h"
#include "qor/water/waves/Oc_WaterSurfaceData.h"

namespace Ocq {

class WaterSystem;

/// Answers surface queries from the waves that are drawn: it renders one tile's heights and reads them back
/// without stalling a frame. Nothing drives it by itself. Its material joins the water's at the first update,
/// so the waves reach it from the next wave step on.
class Ocq_FFT_ToHeightMap final : public Engine::Component {
public:
    struct FFTHeightData {
        float height = 0;
        Engine::Vec3 normal;
    };

    Engine::Handle<WaterSystem> WaterInstance;
    TemporaryRenderTexture HeighDataTexture;
    std::vector<FFTHeightData> rawHeightData; ///< Row after row, along x.
    Base::Event<> IsDataReadCompleted;

    /// Starts one render and readback. `size` is a multiple of 8.
    void UpdateHeightData(int size, float domainScale, float waterHeight);

    /// From an update until its readback arrives, answers ready with the point unchanged.
    Oc_WaterSurfaceData GetWaterSurfaceData(Engine::Vec3 worldPosition) const;

    void InitializeMaterials(WaterSystem& water);
    void Release();

private:
    void OnDestroy() override { Release(); }
    void InitializeResources(int size);
    Engine::Task<> ReadBack();

    Engine::Handle<Engine::Material> dataHeightMaterial;
    Engine::Handle<Engine::Mesh> heightDataMesh;
    Engine::Handle<Engine::ComputeShader> computeShader;
    Engine::Handle<Engine::ComputeBuffer> computeBuffer;
    float currentHeightDataDomainScale = 0;
    float m_WaterHeight = 0;
    int lastSize = 0;
    bool isHeightDataUpdated = false;
};

} // namespace Ocq
