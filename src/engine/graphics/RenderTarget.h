#pragma once

#include "engine/graphics/Texture.h"

namespace Engine {

/// A texture that only the GPU holds, and that is drawn into or written by a compute shader. Its content is
/// undefined until then. With the format `Depth32` it holds depths in place of colours. Main thread only.
class RenderTarget final : public Texture {
public:
    explicit RenderTarget(const TextureDescription& description);
    RenderTarget(int width, int height, TextureFormat format = TextureFormat::Rgba8)
        : RenderTarget(TextureDescription{width, height, format}) {}

    bool IsDepth() const { return Format() == TextureFormat::Depth32; }

    /// The depth buffer: the target itself when it holds depths, and null when it has none.
    Handle<RenderTarget> Depth();

    void FreeMemory();

    std::vector<Color> ReadPixels() override;

    /// For this library: the name of the texture, which is about to be written.
    std::uint32_t BindForWriting();

private:
    void Upload() override {}
    void CollectParts(std::vector<Object*>& parts) override { parts.push_back(m_Depth.Get()); }

    Handle<RenderTarget> m_Depth;
};

/// Render targets that are borrowed for a while. One that nobody takes for some frames is destroyed.
class RenderTargetPool {
public:
    /// May hold what its last user drew. Its sampling is that of a new target.
    static Handle<RenderTarget> Take(const TextureDescription& description);

    /// Ignores null and destroyed targets, and one that is in the pool already.
    static void Return(const Handle<RenderTarget>& target);

    /// Run by the frame loop.
    static void DestroyIdle();
};

} // namespace Engine
