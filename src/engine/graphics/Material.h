#pragma once

#include "engine/graphics/Shader.h"

namespace Engine {

/// A shader with values and keywords. A uniform takes the first value found in the renderer's block, the
/// material, `ShaderGlobals` and the shader's defaults, and is zero without one. Main thread only.
///
///     auto paint = Create<Material>(Shader::Find("Lit"));
///     paint->SetColor("_Color", {1, 0.5f, 0});
class Material final : public AssetObject, public ShaderValues {
public:
    /// Without a shader it keeps values but draws nothing.
    explicit Material(Handle<Shader> shader = nullptr) : m_Shader(std::move(shader)) {}

    const Handle<Shader>& GetShader() const { return m_Shader; }
    void SetShader(Handle<Shader> shader) { m_Shader = std::move(shader); }

    /// The shader's, unless one was set.
    int Queue() const { return m_Queue.value_or(m_Shader ? m_Shader->Queue() : RenderQueue::Opaque); }
    void SetQueue(int queue) { m_Queue = queue; }

private:
    void OnRelease() override {
        Clear();
        m_Shader = nullptr;
    }

    Handle<Shader> m_Shader;
    std::optional<int> m_Queue;
};

} // namespace Engine
