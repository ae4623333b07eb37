/*
 * Borrows render targets from the engine's pool and gives them back. Alloc works out the wanted
 * description, keeps the current target if nothing differs, and otherwise goes through Release and
 * Take.
 */
#include "qor/water/support/TemporaryRenderTexture.h"

#include "qor/water/support/Ocq_CoreUtils.h"

using namespace Engine;

namespace Ocq {

// Copies only the description, so the new target has its own contents and name.
TemporaryRenderTexture::TemporaryRenderTexture(std::string_view name, const TemporaryRenderTexture& source)
    : descriptor(source.descriptor) {
    Take(name);
}

// Gives back its own target before adopting the other's. Clearing the other's flag keeps its
// destructor from returning the same target a second time.
TemporaryRenderTexture& TemporaryRenderTexture::operator=(TemporaryRenderTexture&& other) noexcept {
    Release(true);
    descriptor = other.descriptor;
    rt = std::exchange(other.rt, nullptr);
    isInitialized = std::exchange(other.isInitialized, false);
    _name = std::move(other._name);
    return *this;
}

void TemporaryRenderTexture::Alloc(std::string_view name, int width, int height, int depth,
                                   TextureFormat format) {
    // The long overload overwrites shape and mipmaps from its options, so the current ones are
    // passed along; defaults would turn a linked cube into a flat texture.
    const bool isLinked = rt.Id() != 0;
    Alloc(name, width, height, depth, format,
          isLinked ? Options{.dimension = descriptor.shape, .useMipMap = descriptor.hasMipmaps} : Options{});
}

void TemporaryRenderTexture::Alloc(std::string_view name, int width, int height, int depth,
                                   TextureFormat format, const Options& options) {
    TextureDescription wanted = descriptor;
    // While rt is linked, even after a plain Release, the format and depth arguments are ignored.
    if (rt.Id() == 0)
        wanted = {.format = format,
                  .mipCount = options.mipMapCount,
                  .makesMipmaps = options.autoGenerateMips,
                  .depthBits = depth,
                  .comparesDepth = options.comparesDepth,
                  .allowsRandomWrite = options.useRandomWrite};
    wanted.width = width;
    wanted.height = height;
    wanted.shape = options.dimension;
    wanted.hasMipmaps = options.useMipMap;
    // Get is null after a release, so an equal description alone does not end the call here.
    if (Get() && wanted == descriptor && name == _name)
        return;

    Release();
    descriptor = wanted;
    Take(name);
    if (options.clearFlag != ClearFlag::None)
        Ocq_CoreUtils::ClearRenderTexture(rt, options.clearFlag, options.clearColor);
}

void TemporaryRenderTexture::AllocDepth(std::string_view name, int width, int height, TextureShape dimension,
                                        bool comparesDepth) {
    Alloc(name, width, height, 32, TextureFormat::Depth32,
          {.dimension = dimension, .comparesDepth = comparesDepth});
}

void TemporaryRenderTexture::Release(bool unlink) {
    // Clearing the flag first makes a second Release harmless to the pool.
    if (std::exchange(isInitialized, false))
        RenderTargetPool::Return(rt);
    if (unlink)
        rt = nullptr;
}

void TemporaryRenderTexture::Take(std::string_view name) {
    rt = RenderTargetPool::Take(descriptor);
    _name = name;
    rt->SetName(_name);
    isInitialized = true;
}

} // namespace Ocq
