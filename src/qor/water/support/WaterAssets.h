#pragma once

#include "base/Bytes.h"
#include "engine/graphics/Texture.h"

namespace Ocq {

/// Where baked waves and baked heights come from, by asset path. Main thread only.
class WaterAssets {
public:
    virtual ~WaterAssets() = default;

    virtual bool Exists(const std::string& path) = 0;
    /// Null when it does not load. The texture stays referenced for good.
    virtual Engine::Handle<Engine::Texture> LoadTexture(const std::string& path) = 0;
    /// Throws when it does not load.
    virtual Base::Bytes LoadBytes(const std::string& path) = 0;

    /// The game's content, through `ResourceMgr`, unless another source is installed.
    static WaterAssets& Current();
    static void Install(std::shared_ptr<WaterAssets> assets);
};

} // namespace Ocq
