#include "qor/resources/asset/PackageAsset.h"

#include "qor/common/D.h"
#include "qor/resources/asset/MultipleSprite.h"
#include "qor/resources/bundle/BundleManager.h"

namespace Qor::ResourceManagement {

void PackageAsset::Initialize() {
    if (bundleName().empty()) {
        D::Error("[BundleAsset] Empty bundle path for asset:" + assetPath());
        return;
    }
    set_disposed(false);
    request = BundleManager::LoadBundle(bundleName(), true);
    set_asset(request->LoadAsset(assetPath(), Base::Require(assetType(), "The asset's type")));
}

void PackageAsset::OnDispose() {
    Asset::OnDispose();
    // A sheet is made for its handle, so no bundle would ever free it.
    Engine::Destroy(asset().As<MultipleSprite>());
    if (const auto bundle = std::exchange(request, nullptr))
        bundle->Unload();
}

} // namespace Qor::ResourceManagement
