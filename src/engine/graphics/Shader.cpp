/*
 * Wraps a set of GLSL programs as two kinds of asset: shaders for drawing and compute shaders for
 * kernels. Passes and kernels are the same thing in the program set, so both are found by
 * `FindPass`. A compute shader adds values for all kernels and one block for each kernel, which
 * `Dispatch` passes on together.
 */
#include "engine/graphics/Shader.h"

#include "base/Error.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/gl/ProgramSet.h"

namespace Engine {

Shader::Shader(std::string_view text) : m_Programs(std::make_shared<Gl::ProgramSet>(text)) {}

Handle<Shader> Shader::Find(std::string_view name) {
    Handle<Shader> shader = BuiltInResources::Load<Shader>("shaders/" + std::string(name));
    if (shader)
        shader->SetName(std::string(name));
    return shader;
}

std::optional<int> Shader::FindPass(std::string_view name) const {
    return m_Programs->Source().FindPass(name);
}

int Shader::Queue() const {
    return m_Programs->Source().queue;
}

void Shader::OnRelease() {
    m_Programs->DropCompiled();
}

ComputeShader::ComputeShader(std::string_view text) : ComputeShader(std::make_shared<Gl::ProgramSet>(text)) {}

// Reads the member, not the parameter, which has been moved from by then. This relies on
// `m_Programs` being declared before `m_KernelValues`.
ComputeShader::ComputeShader(std::shared_ptr<Gl::ProgramSet> programs)
    : m_Programs(std::move(programs)), m_KernelValues(m_Programs->Source().passes.size()) {}

Handle<ComputeShader> ComputeShader::Copy() const {
    const Handle<ComputeShader> copy = Create<ComputeShader>(m_Programs);
    copy->SetName(Name());
    return copy;
}

int ComputeShader::FindKernel(std::string_view name) const {
    if (const std::optional<int> kernel = m_Programs->Source().FindPass(name))
        return *kernel;
    throw Base::KeyNotFoundError(ToString() + " has no kernel " + std::string(name) + ".");
}

PropertyBlock& ComputeShader::KernelValues(int kernel) {
    if (kernel < 0 || kernel >= std::ssize(m_KernelValues))
        throw Base::OutOfRangeError("kernel");
    return m_KernelValues[kernel];
}

// `KernelValues` checks the kernel's range before `Use` runs, so a bad index throws without
// touching the GPU.
void ComputeShader::Dispatch(int kernel, glm::ivec3 groups) {
    if (glm::any(glm::lessThan(groups, glm::ivec3(1))))
        throw Base::OutOfRangeError("groups");
    if (!m_Programs->Use(Name(), kernel, m_Values, &KernelValues(kernel)))
        throw Base::InvalidOperationError(ToString() + " does not compile.");
    glDispatchCompute(groups.x, groups.y, groups.z);
    // Makes the kernel's writes visible to whatever comes next, be it a draw, a read or another
    // kernel.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    ++Gl::Statistics().dispatches;
}

// Leaves the programs alone, as copies may share them. With the blocks gone, `KernelValues` and
// `Dispatch` throw for any kernel.
void ComputeShader::OnRelease() {
    m_Values = {};
    m_KernelValues.clear();
}

} // namespace Engine
