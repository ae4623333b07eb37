#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "qor/water/support/TemporaryRenderTexture.h"

namespace Ocq {

class WaterSystem;

/// Small tools that the water's components share. Main thread only.
class Ocq_CoreUtils {
public:
    using TemporaryRenderTexture = Ocq::TemporaryRenderTexture;

    template <class T>
    using Pairs = std::initializer_list<std::pair<Engine::PropertyId, T>>;

    static bool CanRenderWaterForCurrentCamera(const Engine::Camera& camera);

    static void SetKeyword(Engine::Material& material, Engine::PropertyId keyword, bool state) {
        material.SetKeyword(keyword, state);
    }

    /// While several waters are visible these set `water`'s own materials, so that each keeps its values.
    /// Otherwise they set global values: through `commands`, or at once when that is null.
    static void SetFloats(WaterSystem& water, Engine::CommandBuffer* commands, Pairs<float> pairs);
    static void SetVectors(WaterSystem& water, Engine::CommandBuffer* commands, Pairs<Engine::Vec4> pairs);
    static void SetTextures(WaterSystem& water, Engine::CommandBuffer* commands,
                            Pairs<Engine::Handle<Engine::Texture>> pairs);
    static void SetFloats(WaterSystem& water, Pairs<float> pairs) { SetFloats(water, nullptr, pairs); }
    static void SetVectors(WaterSystem& water, Pairs<Engine::Vec4> pairs) {
        SetVectors(water, nullptr, pairs);
    }
    static void SetTextures(WaterSystem& water, Pairs<Engine::Handle<Engine::Texture>> pairs) {
        SetTextures(water, nullptr, pairs);
    }

    /// A missing shader is logged, and gives a material that draws nothing.
    static Engine::Handle<Engine::Material> CreateMaterial(std::string_view shaderName);

    /// The screen's size, scaled down to 1080 lines when it has more.
    static glm::ivec2 GetScreenSizeLimited();

    static void ReleaseTemporaryRenderTextures(bool unlink,
                                               std::initializer_list<TemporaryRenderTexture*> textures);
    /// Frees their GPU memory; the objects stay.
    static void ReleaseRenderTextures(std::initializer_list<Engine::Handle<Engine::RenderTarget>> targets);
    static void ClearRenderTexture(const Engine::Handle<Engine::RenderTarget>& rt, ClearFlag clearFlag,
                                   Engine::Color clearColor);
};

} // namespace Ocq
