/*
 * Sets up OpenGL for drawing, copying and clearing render targets. BeginPass selects the program,
 * attaches the current targets to a shared framebuffer and applies the pass's fixed state; only
 * when it answers true may a draw such as SubmitFullScreen follow. Copies use a second framebuffer
 * for reading, and some clears run as compute kernels. Built-in materials and kernels are made on
 * first use and kept by name.
 */
#include "engine/graphics/gl/Pipeline.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/ProgramSet.h"
#include "engine/graphics/gl/TexelLayout.h"

namespace Engine::Gl {
namespace {

struct Shared {
    GpuObject drawFramebuffer;
    GpuObject readFramebuffer;
    GpuObject noVertices;
    // The keys do not own their text, so the names passed in must live as long as the maps, as
    // string literals do.
    std::map<std::string_view, Handle<Material>> materials;
    std::map<std::string_view, Handle<ComputeShader>> kernels;
};

Shared& GetShared() {
    static Base::Immortal<Shared> shared;
    return *shared;
}

// An object from a closed context is false too, so the shared ones are made again after the device
// has been reopened.
GLuint NameOf(GpuObject& object, GpuObject::Kind kind) {
    if (!object)
        object = GpuObject(kind);
    return object.Name();
}

// The framebuffer is shared between draws, so a null target is attached as 0 to remove what an
// earlier draw left there.
void Attach(GLenum attachment, RenderTarget* target) {
    // OpenGL ES 3.1 draws into half floats with an extension that the device requires, into full floats
    // only with one that many phones lack.
    if (target && attachment != GL_DEPTH_ATTACHMENT && TexelLayout::Of(target->Format()).channelBytes == 4)
        throw Base::NotSupportedError(
            "A render target of 32-bit floats cannot be drawn into on OpenGL ES 3.1; use half floats, or "
            "write it from a compute shader.");
    const bool isCube = target && target->Description().shape == TextureShape::Cube;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment,
                           isCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D,
                           target ? target->BindForWriting() : 0, 0);
}

void Switch(GLenum capability, bool isOn) {
    (isOn ? glEnable : glDisable)(capability);
}

// Writes every setting each time, as the previous pass may have left any of them different.
void ApplyState(const Pass& pass) {
    Switch(GL_CULL_FACE, pass.cull != Cull::Off);
    glCullFace(pass.cull == Cull::Front ? GL_FRONT : GL_BACK);
    Switch(GL_DEPTH_TEST, pass.depth != DepthUse::Off);
    glDepthMask(pass.depth == DepthUse::Write);
    Switch(GL_BLEND, pass.blend != Blend::Off);
    // The share of the destination that stays. With Blend::Alpha, a source of 1 at alpha 0.25 over
    // 0.8 gives 0.25 * 1 + 0.75 * 0.8 = 0.85. Alpha itself adds up unweighted: 0.25 over 1 gives
    // 0.25 + 0.75 = 1.
    const GLenum kept = pass.blend == Blend::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
    glBlendFuncSeparate(pass.blend == Blend::Alpha ? GL_SRC_ALPHA : GL_ONE, kept, GL_ONE, kept);
}

} // namespace

void BindForDrawing(const DrawTargets& targets) {
    // A destroyed target must throw, not pass for the screen.
    const Handle<RenderTarget> first = targets.first.Id() != 0 ? targets.first : Screen::Target();
    // A depth target has no colour to attach, so the first colour slot stays empty.
    RenderTarget* color = first->IsDepth() ? nullptr : first.Get();
    RenderTarget* second = targets.second.Id() != 0 ? &*targets.second : nullptr;

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, NameOf(GetShared().drawFramebuffer, GpuObject::Kind::Framebuffer));
    glActiveTexture(GL_TEXTURE0);
    Attach(GL_COLOR_ATTACHMENT0, color);
    Attach(GL_COLOR_ATTACHMENT1, second);
    Attach(GL_DEPTH_ATTACHMENT, first->Depth().Get());
    const GLenum none = GL_NONE;
    // OpenGL ES accepts attachment 1 only in the second place, so a missing target holds its place
    // with GL_NONE.
    const GLenum buffers[] = {color ? GL_COLOR_ATTACHMENT0 : none, second ? GL_COLOR_ATTACHMENT1 : none};
    glDrawBuffers(2, buffers);
    glViewport(0, 0, first->Width(), first->Height());
}

void BindForReading(RenderTarget& target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, NameOf(GetShared().readFramebuffer, GpuObject::Kind::Framebuffer));
    // Bind replaces the texture of whichever unit is active, so the unit is chosen first.
    glActiveTexture(GL_TEXTURE0);
    const GLuint name = target.Bind();
    // One of the two attachments gets 0, which removes what an earlier read of the other kind left
    // there.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           target.IsDepth() ? 0 : name, 0);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           target.IsDepth() ? name : 0, 0);
}

// False comes back before targets or state are touched, and the caller must then skip its draw.
bool BeginPass(const Material& material, int pass, const PropertyBlock* overrides) {
    const Handle<Shader>& shader = material.GetShader();
    if (!shader || !shader->Programs().Use(shader->Name(), pass, material, overrides))
        return false;
    BindForDrawing(Draw::Targets());
    ApplyState(shader->Programs().Source().passes[pass]);
    return true;
}

// Serves a single Rgba32F or R32F target that allows random writes, since Attach refuses to draw
// into such formats. False means that nothing was cleared and the caller needs another way.
bool ClearWithKernel(const DrawTargets& targets, Color color) {
    const Handle<RenderTarget>& target = targets.first;
    if (!target || targets.second || !target->Description().allowsRandomWrite ||
        (target->Format() != TextureFormat::Rgba32F && target->Format() != TextureFormat::R32F))
        return false;
    static const PropertyId colorId("u_Color"), targetId("u_Target");
    ComputeShader& kernels = EngineKernels("shaders/Hidden/ClearImage");
    const int kernel = target->Format() == TextureFormat::Rgba32F ? 0 : 1;
    PropertyBlock& values = kernels.KernelValues(kernel);
    values.SetVector(colorId, color.ToVector());
    values.SetTexture(targetId, target);
    // Counts groups of 8 by 8 texels, rounded up: a width of 100 takes 107 / 8 = 13 groups, which
    // reach 104. Rounding down would miss the last 4 columns.
    kernels.Dispatch(kernel, {(target->Width() + 7) / 8, (target->Height() + 7) / 8, 1});
    // The kernel's values outlast this call and would otherwise go on referring to the target.
    values.SetTexture(targetId, nullptr);
    return true;
}

// The vertex array has no attributes, so the vertex shader has to place the three corners by
// vertex index.
void SubmitFullScreen() {
    glBindVertexArray(NameOf(GetShared().noVertices, GpuObject::Kind::VertexArray));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++Statistics().draws;
}

void Transfer(RenderTarget& source, const Handle<RenderTarget>& destination) {
    EnsureOpen();
    BindForReading(source);
    // An empty destination handle stands for the screen's target here.
    BindForDrawing({destination});
    // Both rectangles have the source's size, so nothing is scaled. Depth can only be copied with
    // GL_NEAREST.
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, source.Width(), source.Height(),
                      source.IsDepth() ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Material& EngineMaterial(const char* shaderName) {
    // A new name gets an empty handle, so first use and a material that has lost its shader take
    // the same path. If the lookup throws, the entry stays as it was and the next call tries
    // again.
    Handle<Material>& material = GetShared().materials[shaderName];
    if (!material || !material->GetShader()) {
        const Handle<Shader> shader = Shader::Find(shaderName);
        if (!shader)
            throw Base::InvalidOperationError(std::string("The built-in shader ") + shaderName +
                                              " is missing.");
        material = Create<Material>(shader);
    }
    return *material;
}

ComputeShader& EngineKernels(const char* name) {
    Handle<ComputeShader>& kernels = GetShared().kernels[name];
    if (!kernels) {
        const Handle<ComputeShader> shipped = BuiltInResources::Load<ComputeShader>(name);
        if (!shipped)
            throw Base::InvalidOperationError(std::string("The built-in compute shader ") + name +
                                              " is missing.");
        // Works on a copy, so that values set for the engine's own dispatches stay out of the
        // loaded asset.
        kernels = shipped->Copy();
    }
    return *kernels;
}

} // namespace Engine::Gl
