/*
 * Supplies baked assets through one replaceable source, which starts out as the game's resource
 * manager. Callers reach it through Current.
 */
#include "qor/water/support/WaterAssets.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "qor/resources/ResourceMgr.h"

namespace Ocq {
namespace {

class GameContent final : public WaterAssets {
public:
    bool Exists(const std::string& path) override { return Qor::ResourceMgr::Exists(path, false); }

    Engine::Handle<Engine::Texture> LoadTexture(const std::string& path) override {
        return Qor::ResourceMgr::LoadTexture(path);
    }

    // Copies the bytes out, so the result does not depend on the stream.
    Base::Bytes LoadBytes(const std::string& path) override {
        const auto stream = Qor::ResourceMgr::LoadTextUnmanagedStream(path);
        const Base::ByteView bytes = Base::Require(stream, "The stream of " + path).View();
        return {bytes.begin(), bytes.end()};
    }
};

std::shared_ptr<WaterAssets>& Installed() {
    static Base::Immortal<std::shared_ptr<WaterAssets>> assets(std::make_shared<GameContent>());
    return *assets;
}

} // namespace

WaterAssets& WaterAssets::Current() {
    return Base::Require(Installed(), "The water's source of baked assets");
}

// The old source dies here unless someone else shares it, so do not keep a reference from Current
// across this call. After a null, Current throws.
void WaterAssets::Install(std::shared_ptr<WaterAssets> assets) {
    Installed() = std::move(assets);
}

} // namespace Ocq
