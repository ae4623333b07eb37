/*
 * Passes assets to the component's held list, looking paths up among existing handles and ignoring
 * those without one.
 */
#include "qor/resources/asset/AssetBinding.h"

#include "qor/resources/AssetManager.h"

namespace Qor::ResourceManagement {

void AssetBinding::BindAsset(const std::shared_ptr<Asset>& asset) {
    if (asset)
        m_AssetBindings.Add(asset);
}

void AssetBinding::BindAsset(const std::string& assetPath) {
    BindAsset(AssetManager::FindAsset(assetPath));
}

} // namespace Qor::ResourceManagement
