/*
 * Implements the asset manager's source interface on top of bundles. The class adds no data
 * members, so whatever the tasks prepare or update is kept elsewhere and not in this object. Both
 * create methods return handles that the caller still has to initialise.
 */
#pragma once

#include "qor/resources/asset/IAssetMgrImpl.h"

namespace Qor::ResourceManagement {

/// Serves assets out of bundles, through `BundleManager`.
class AssetMgrImpl_AB final : public IAssetMgrImpl {
public:
    Engine::Task<> Initialize() override;
    Engine::Task<> UsePackageManifest() override;
    Engine::Task<> PullManifest(UpdateTypes updateTypes) override;
    std::int64_t GetChangedSize() override;
    Engine::Task<> UpdateChanges(ProgressCallback onDownloading, FinishCallback onFinished,
                                 ErrorCallback error) override;
    bool Exists(const std::string& path, bool localExist) override;
    std::shared_ptr<Asset> CreateAsset(const std::string& path, const Base::Type& type, bool async) override;
    std::shared_ptr<Asset> CreateSceneAsset(const std::string& path, Engine::SceneLoadMode mode) override;
};

} // namespace Qor::ResourceManagement
