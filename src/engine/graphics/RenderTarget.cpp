/*
 * Implements textures that the GPU draws into, reads their pixels back, and lends them out from a
 * pool. Reading goes one of two ways, by the size of the format's channels: directly from a frame
 * buffer, or through a compute kernel and a buffer. The pool matches targets by their whole
 * description and stamps each returned one with the frame number, by which `DestroyIdle` later
 * judges it.
 */
#include "engine/graphics/RenderTarget.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/core/Clock.h"
#include "engine/graphics/ComputeBuffer.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/Pipeline.h"
#include "engine/graphics/gl/TexelLayout.h"

namespace Engine {
namespace {

constexpr TextureSampling TargetSampling{.wrap = TextureWrap::Clamp};
constexpr std::int64_t IdleFramesKept = 60;

struct Spare {
    Handle<RenderTarget> target;
    std::int64_t returnedInFrame;
};

std::vector<Spare>& Spares() {
    static Base::Immortal<std::vector<Spare>> spares;
    return *spares;
}

// A phone's frame buffer need not hold depths or full floats for reading, so a kernel copies them into a
// buffer, texel for texel. Depths arrive in the red channel.
std::vector<Color> ReadThroughBuffer(RenderTarget& target) {
    static const PropertyId sourceId("u_Source"), sizeId("u_Size"), texelsId("Texels");
    ComputeShader& kernels = Gl::EngineKernels("shaders/Hidden/ReadTexels");
    const auto buffer =
        Create<ComputeBuffer>(target.Width() * target.Height(), static_cast<int>(4 * sizeof(float)));
    PropertyBlock& values = kernels.KernelValues(0);
    // Runs on exceptions too. The kernel's values outlast this call and would otherwise go on
    // naming the target and the destroyed buffer.
    const Base::ScopeExit clean([&] {
        values.SetTexture(sourceId, nullptr);
        values.SetBuffer(texelsId, nullptr);
        DestroyNow(buffer);
    });
    values.SetTexture(sourceId, Handle<Texture>(&target));
    values.SetVector(sizeId, Vec2(target.Width(), target.Height()));
    values.SetBuffer(texelsId, buffer);
    // Rounds up to whole groups of 8 by 8 texels, so that the edges are covered: a width of 100
    // takes 13 groups, which span 104 columns.
    kernels.Dispatch(0, {(target.Width() + 7) / 8, (target.Height() + 7) / 8, 1});

    return Gl::TexelLayout::Of(TextureFormat::Rgba32F).Unpack(buffer->ReadNow());
}

} // namespace

RenderTarget::RenderTarget(const TextureDescription& description) : Texture(description) {
    sampling = TargetSampling;
}

// The depth buffer is made when first asked for, so a target whose depth nobody uses costs no
// memory for it.
Handle<RenderTarget> RenderTarget::Depth() {
    if (IsDepth())
        return this;
    if (!m_Depth && Description().depthBits > 0)
        m_Depth = Create<RenderTarget>(Width(), Height(), TextureFormat::Depth32);
    return m_Depth;
}

// A later call of `Depth` makes a new depth buffer, as the handle then reads as null.
void RenderTarget::FreeMemory() {
    DropGpuCopy();
    DestroyNow(m_Depth);
}

std::vector<Color> RenderTarget::ReadPixels() {
    if (Gl::TexelLayout::Of(Format()).channelBytes == 4)
        return ReadThroughBuffer(*this);

    // The only two layouts that every driver reads back.
    const bool isBytes = Gl::TexelLayout::Of(Format()).channelBytes == 1;
    const auto& layout = Gl::TexelLayout::Of(isBytes ? TextureFormat::Rgba8 : TextureFormat::Rgba32F);
    Base::Bytes texels(layout.TexelBytes() * Width() * Height());
    Gl::BindForReading(*this);
    glReadPixels(0, 0, Width(), Height(), layout.order, layout.type, texels.data());
    Gl::LogErrors();
    return layout.Unpack(texels);
}

std::uint32_t RenderTarget::BindForWriting() {
    const std::uint32_t name = Bind();
    // Writing changes the base level alone, so the smaller levels no longer match it.
    if (Description().makesMipmaps)
        MarkMipmapsStale();
    return name;
}

Handle<RenderTarget> RenderTargetPool::Take(const TextureDescription& description) {
    std::vector<Spare>& spares = Spares();
    const auto spare = std::ranges::find_if(
        spares, [&](const Spare& each) { return each.target && each.target->Description() == description; });
    if (spare == spares.end())
        return Create<RenderTarget>(description);

    Handle<RenderTarget> target = std::move(spare->target);
    spares.erase(spare);
    // The last borrower may have changed the sampling, which the description match does not cover.
    target->sampling = TargetSampling;
    return target;
}

// A target listed twice could be lent to two borrowers at once.
void RenderTargetPool::Return(const Handle<RenderTarget>& target) {
    if (target && std::ranges::find(Spares(), target, &Spare::target) == Spares().end())
        Spares().push_back({target, Clock::FrameCount()});
}

// A target returned in frame 100 survives through frame 160 and goes in frame 161. The second pass
// also drops entries whose targets were destroyed elsewhere.
void RenderTargetPool::DestroyIdle() {
    for (const Spare& spare : Spares())
        if (Clock::FrameCount() - spare.returnedInFrame > IdleFramesKept)
            DestroyNow(spare.target);
    std::erase_if(Spares(), [](const Spare& spare) { return !spare.target; });
}

} // namespace Engine
