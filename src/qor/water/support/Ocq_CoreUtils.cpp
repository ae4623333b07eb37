/*
 * Hands shader values to one water or to all shaders, decides which cameras show water, and
 * creates materials and releases or clears render targets. The three setters differ only in value
 * type and share SetAll, which chooses the destination anew on each call from the number of active
 * waters.
 */
#include "qor/water/support/Ocq_CoreUtils.h"

#include "base/Error.h"
#include "engine/core/Log.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Screen.h"
#include "qor/water/WaterSystem.h"
#include "qor/water/support/Ocq_Settings.h"

using namespace Engine;

namespace Ocq {
namespace {

// With two or more active waters the values go straight into the materials and `commands` is
// ignored, so they do not wait for the buffer to run. With one or none they become globals. As the
// count can change between calls, values need setting again after a water appears or goes.
template <class T>
void SetAll(WaterSystem& water, CommandBuffer* commands, Ocq_CoreUtils::Pairs<T> pairs,
            void (PropertyBlock::*set)(PropertyId, T)) {
    const auto setOn = [&](PropertyBlock& block) {
        for (const auto& [id, value] : pairs)
            (block.*set)(id, value);
    };
    if (WaterSystem::ActiveWaterInstances().size() > 1)
        water.ForEachMaterial(setOn);
    else
        setOn(commands ? commands->Globals() : ShaderGlobals());
}

} // namespace

bool Ocq_CoreUtils::CanRenderWaterForCurrentCamera(const Camera& camera) {
    // The depth camera of Oc_WaterOrthoDepth has the type Reflection and so fails this test.
    return (camera.type == CameraType::Game || camera.type == CameraType::SceneView) &&
           camera.ShowsLayer(Ocq_Settings::Water::WaterLayer) && !camera.isOverlay;
}

void Ocq_CoreUtils::SetFloats(WaterSystem& water, CommandBuffer* commands, Pairs<float> pairs) {
    SetAll<float>(water, commands, pairs, &PropertyBlock::SetFloat);
}

void Ocq_CoreUtils::SetVectors(WaterSystem& water, CommandBuffer* commands, Pairs<Vec4> pairs) {
    SetAll<Vec4>(water, commands, pairs, &PropertyBlock::SetVector);
}

void Ocq_CoreUtils::SetTextures(WaterSystem& water, CommandBuffer* commands, Pairs<Handle<Texture>> pairs) {
    SetAll<Handle<Texture>>(water, commands, pairs, &PropertyBlock::SetTexture);
}

Handle<Material> Ocq_CoreUtils::CreateMaterial(std::string_view shaderName) {
    const Handle<Shader> shader = Shader::Find(shaderName);
    if (!shader)
        Log::Error("Can't find the shader '" + std::string(shaderName) +
                   "' in the resources folder. Try to reimport the package.");
    const Handle<Material> material = Create<Material>(shader);
    material->SetHiding(Hiding::HiddenAndUnsaved);
    return material;
}

glm::ivec2 Ocq_CoreUtils::GetScreenSizeLimited() {
    constexpr int MaxLines = 1080;
    const glm::ivec2 size = Screen::Size();
    // Multiplies before dividing to keep the integer result close: 2560 x 1440 gives 2560 * 1080 /
    // 1440 = 1920, so 1920 x 1080. Only the height is limited; 3440 x 1080 stays as it is.
    return size.y <= MaxLines ? size : glm::ivec2(size.x * MaxLines / size.y, MaxLines);
}

void Ocq_CoreUtils::ReleaseTemporaryRenderTextures(bool unlink,
                                                   std::initializer_list<TemporaryRenderTexture*> textures) {
    // Null pointers are skipped, so a caller can list textures that it may not have.
    for (TemporaryRenderTexture* texture : textures)
        if (texture)
            texture->Release(unlink);
}

void Ocq_CoreUtils::ReleaseRenderTextures(std::initializer_list<Handle<RenderTarget>> targets) {
    for (const Handle<RenderTarget>& target : targets)
        if (target)
            target->FreeMemory();
}

void Ocq_CoreUtils::ClearRenderTexture(const Handle<RenderTarget>& rt, ClearFlag clearFlag,
                                       Color clearColor) {
    const auto has = [&](ClearFlag bit) {
        return (static_cast<int>(clearFlag) & static_cast<int>(bit)) != 0;
    };
    // The scope has to be a named variable: it lives to the end of the function, so the target is
    // still bound when Clear runs.
    const Draw::TargetScope scope({&Base::Require(rt, "The target to clear")});
    // Without the colour flag no colour is passed, and clearColor goes unused.
    Draw::Clear(has(ClearFlag::Color) ? std::optional(clearColor) : std::nullopt, has(ClearFlag::Depth));
}

} // namespace Ocq
