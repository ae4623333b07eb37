#pragma once

#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "qor/resources/download/RetrieveResult.h"

namespace Qor::ResourceManagement {

class Asset;
enum class UpdateType : std::int32_t;

/// Where the asset manager gets its catalogue, its updates and its new handles. Main thread only.
class IAssetMgrImpl {
public:
    using UpdateTypes = std::vector<UpdateType>;
    using ProgressCallback = std::function<void(float downloadedBytes, float totalBytes)>;
    using FinishCallback = std::function<void(bool succeeded)>;
    /// Awaited after each failed try, before the next.
    using ErrorCallback = std::function<Engine::Task<>(RetrieveResult)>;

    virtual ~IAssetMgrImpl() = default;

    virtual Engine::Task<> Initialize() = 0;
    virtual Engine::Task<> UsePackageManifest() = 0;
    virtual Engine::Task<> PullManifest(UpdateTypes updateTypes) = 0;
    virtual std::int64_t GetChangedSize() = 0;
    virtual Engine::Task<> UpdateChanges(ProgressCallback onDownloading, FinishCallback onFinished,
                                         ErrorCallback error) = 0;
    virtual bool Exists(const std::string& path, bool localExist) = 0;

    /// Both give a handle that is not yet initialised.
    virtual std::shared_ptr<Asset> CreateAsset(const std::string& path, const Base::Type& type,
                                               bool async) = 0;
    virtual std::shared_ptr<Asset> CreateSceneAsset(const std::string& path, Engine::SceneLoadMode mode) = 0;
};

} // namespace Qor::ResourceManagement
