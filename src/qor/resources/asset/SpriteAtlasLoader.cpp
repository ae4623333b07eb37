/*
 * Loads the atlas for a requested tag, blocking, and hands it to the engine from an event handler.
 */
#include "qor/resources/asset/SpriteAtlasLoader.h"

#include "qor/common/D.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"

using namespace Engine;

namespace Qor {
namespace {

Base::EventToken s_Registration{};

void OnAtlasRequested(const std::string& tag, const SpriteAtlas::Supply& supply) {
    const std::string atlasPath = ResourceManagement::BundleManager::GetAtlasPath(tag);
    const auto atlas = ResourceMgr::LoadResource<SpriteAtlas>(atlasPath);
    if (!atlas) {
        D::Error("[SpriteAtlasLoader] Failed to load atlas = " + tag + ", atlasPath = " + atlasPath);
        return;
    }
    // Supplied before the load's reference is given back, so the atlas is still held while the
    // engine takes it.
    supply(atlas);
    ResourceMgr::Unload(atlasPath);
}

} // namespace

void SpriteAtlasLoader::Init() {
    // Drops any earlier registration, so repeated calls leave one handler.
    DeInit();
    s_Registration = SpriteAtlas::Requested().Add(&OnAtlasRequested);
}

void SpriteAtlasLoader::DeInit() {
    SpriteAtlas::Requested().Remove(std::exchange(s_Registration, {}));
}

} // namespace Qor
