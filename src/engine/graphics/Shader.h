#pragma once

#include "engine/graphics/PropertyBlock.h"

namespace Engine {

namespace Gl {
class ProgramSet;
}

/// Renderers are drawn in the order of their materials' queues. From `Transparent` on they are drawn from
/// back to front, and their shaders can read the colour and depth of what is opaque.
namespace RenderQueue {
inline constexpr int Opaque = 2000;
inline constexpr int Transparent = 2500;
} // namespace RenderQueue

/// A GLSL text with passes and keywords; docs/formats.md has its directives. A variant is compiled when it is
/// first drawn with; if that fails, the draw throws, and later ones draw nothing. Main thread only.
class Shader final : public AssetObject {
public:
    static constexpr std::string_view Extension = ".shader";

    /// Throws `InvalidDataError` for a faulty directive or a missing include.
    explicit Shader(std::string_view text);

    /// The built-in resource "shaders/<name>", or null.
    static Handle<Shader> Find(std::string_view name);

    std::optional<int> FindPass(std::string_view name) const;
    int Queue() const;

    Gl::ProgramSet& Programs() const { return *m_Programs; }

private:
    void OnRelease() override;

    std::shared_ptr<Gl::ProgramSet> m_Programs;
};

/// A GLSL text with kernels, and the values that they run with. Main thread only.
///
///     auto blur = BuiltInResources::Load<ComputeShader>("Blur")->Copy();
///     const int kernel = blur->FindKernel("Horizontal");
///     blur->KernelValues(kernel).SetTexture("result", target);
///     blur->Dispatch(kernel, {width / 8, height / 8, 1});
class ComputeShader final : public AssetObject {
public:
    static constexpr std::string_view Extension = ".compute";

    explicit ComputeShader(std::string_view text);
    explicit ComputeShader(std::shared_ptr<Gl::ProgramSet> programs);

    /// One with values of its own, none yet. The compiled kernels are shared.
    Handle<ComputeShader> Copy() const;

    /// Throws `KeyNotFoundError`.
    int FindKernel(std::string_view name) const;

    /// For all kernels.
    ShaderValues& Values() { return m_Values; }
    /// For one kernel; these come first.
    PropertyBlock& KernelValues(int kernel);

    /// Throws when the kernel does not compile, or lacks a texture or buffer to write.
    void Dispatch(int kernel, glm::ivec3 groups);

private:
    void OnRelease() override;

    std::shared_ptr<Gl::ProgramSet> m_Programs;
    ShaderValues m_Values;
    std::vector<PropertyBlock> m_KernelValues;
};

} // namespace Engine
