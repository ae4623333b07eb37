#pragma once

#include "qor/resources/asset/PackageAsset.h"

namespace Engine {
class AssetRequest;
}

namespace Qor::ResourceManagement {

/// An asset that loads in two stages without blocking: its bundle, then its object.
class PackageAssetAsync : public PackageAsset {
public:
    using PackageAsset::PackageAsset;

    /// A disposed handle reads done.
    bool isDone() override;
    float progress() override;
    void Initialize() override;
    /// Throws before `Initialize`.
    void WaitForComplete() override;

protected:
    void OnDispose() override;

    // The second stage, which begins once the bundle is there.

    /// False when there is nothing to load.
    virtual bool StartContent();
    virtual float ContentProgress() const;
    /// Takes the result if there is one, or if `now` can force one. False while it is still loading.
    virtual bool FinishContent(bool now);

private:
    enum class LoadState : std::int32_t { NotLoading, Loading, Loaded };

    bool Advance(bool now);

    std::shared_ptr<Engine::AssetRequest> m_ObjectRequest;
    bool m_Initialized = false;
    LoadState m_LoadState = LoadState::NotLoading;
};

} // namespace Qor::ResourceManagement
