#pragma once

#include "base/Error.h"
#include "engine/scene/Component.h"
#include "qor/resources/webassets/WebAsset.h"

#include <optional>
#include <unordered_map>

namespace Qor {

/// Keeps one `WebAsset` for each URL, and saves the web cache's manifest when the app quits.
///
///     co_yield WebAssetManager::Instance()->Initialize();
///     WebAssetManager::Instance()->LoadAsset<WebAssetText>(url, "3", [](WebAsset& news) { ... });
///
/// Main thread only. Entries stay for as long as the manager lives.
class WebAssetManager : public Engine::Component {
public:
    /// Finds the manager, or makes one that survives scene loads.
    static Engine::Handle<WebAssetManager> Instance();

    /// The game runs this before its first load.
    Engine::Routine Initialize();

    /// Calls back before it returns when this version is already loaded. If the URL was first loaded as
    /// another kind, the load goes ahead as that kind and this call throws `InvalidCastError`.
    template <std::derived_from<WebAsset> T = WebAsset>
    std::shared_ptr<T> LoadAsset(const std::string& url, const std::string& version,
                                 WebAsset::Callback onLoaded = {}) {
        const auto asset = std::dynamic_pointer_cast<T>(
            StartLoad(url, version, std::move(onLoaded), [] { return std::make_shared<T>(); }));
        if (!asset)
            throw Base::InvalidCastError("The web asset " + url + " is of another kind.");
        return asset;
    }

protected:
    void OnQuit() override;
    void OnDestroy() override { m_Assets.reset(); }

private:
    std::shared_ptr<WebAsset> StartLoad(const std::string& url, const std::string& version,
                                        WebAsset::Callback onLoaded,
                                        const std::function<std::shared_ptr<WebAsset>()>& makeAsset);

    std::optional<std::unordered_map<std::string, std::shared_ptr<WebAsset>>> m_Assets;
};

} // namespace Qor
