#include "engine/graphics/RenderTarget.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "engine/core/Clock.h"
#include "engine/graphics/Draw.h"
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

} // namespace

RenderTarget::RenderTarget(const TextureDescription& description) : Texture(description) {
    sampling = TargetSampling;
}

Handle<RenderTarget> RenderTarget::Depth() {
    if (IsDepth())
        return this;
    if (!m_Depth && Description().depthBits > 0)
        m_Depth = Create<RenderTarget>(Width(), Height(), TextureFormat::Depth32);
    return m_Depth;
}

void RenderTarget::FreeMemory() {
    DropGpuCopy();
    DestroyNow(m_Depth);
}

std::vector<Color> RenderTarget::ReadPixels() {
    if (IsDepth()) {
        const Handle<RenderTarget> copy = Create<RenderTarget>(Width(), Height(), TextureFormat::R32F);
        const Base::ScopeExit destroy([&] { DestroyNow(copy); });
        Draw::Copy(this, copy);
        return copy->ReadPixels();
    }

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
    target->sampling = TargetSampling;
    return target;
}

void RenderTargetPool::Return(const Handle<RenderTarget>& target) {
    if (target && std::ranges::find(Spares(), target, &Spare::target) == Spares().end())
        Spares().push_back({target, Clock::FrameCount()});
}

void RenderTargetPool::DestroyIdle() {
    for (const Spare& spare : Spares())
        if (Clock::FrameCount() - spare.returnedInFrame > IdleFramesKept)
            DestroyNow(spare.target);
    std::erase_if(Spares(), [](const Spare& spare) { return !spare.target; });
}

} // namespace Engine
