#pragma once

#include "engine/graphics/RenderTarget.h"

namespace Ocq {

enum class ClearFlag : std::int32_t { None = 0, Color = 1, Depth = 2, All = 3 };

/// Holds a render target from the engine's pool, until `Release` or its own end. Main thread only.
///
/// An `Alloc` with the size and name that it already has costs nothing. The first one decides the format for
/// as long as `rt` stays linked.
class TemporaryRenderTexture {
public:
    struct Options {
        ClearFlag clearFlag = ClearFlag::None; ///< Applies only when a target is taken.
        Engine::Color clearColor = Engine::Colors::Clear;
        bool useRandomWrite = false;
        Engine::TextureShape dimension = Engine::TextureShape::Flat;
        bool useMipMap = false;
        bool autoGenerateMips = false;
        int mipMapCount = 0;
        bool comparesDepth = false;
    };

    Engine::TextureDescription descriptor;
    Engine::Handle<Engine::RenderTarget> rt; ///< After a release this may be someone else's; see `Get`.
    bool isInitialized = false;

    TemporaryRenderTexture() = default;
    /// Takes a target like `source`'s.
    TemporaryRenderTexture(std::string_view name, const TemporaryRenderTexture& source);
    TemporaryRenderTexture(TemporaryRenderTexture&& other) noexcept { *this = std::move(other); }
    TemporaryRenderTexture& operator=(TemporaryRenderTexture&& other) noexcept;
    ~TemporaryRenderTexture() { Release(true); }

    void Alloc(std::string_view name, int width, int height, int depth, Engine::TextureFormat format);
    void Alloc(std::string_view name, int width, int height, int depth, Engine::TextureFormat format,
               const Options& options);
    void AllocDepth(std::string_view name, int width, int height,
                    Engine::TextureShape dimension = Engine::TextureShape::Flat, bool comparesDepth = false);

    /// Safe at any time. `unlink` also forgets `rt`.
    void Release(bool unlink = false);

    /// The target while this holds it, else null.
    Engine::Handle<Engine::RenderTarget> Get() const { return isInitialized ? rt : nullptr; }

private:
    void Take(std::string_view name);

    std::string _name;
};

} // namespace Ocq
