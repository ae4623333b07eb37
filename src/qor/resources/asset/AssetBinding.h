#pragma once

#include "engine/scene/Component.h"
#include "qor/resources/asset/HeldAssets.h"

namespace Qor::ResourceManagement {

/// Gives asset references back the moment its scene object is destroyed. Main thread only.
class AssetBinding final : public Engine::Component {
public:
    /// Takes over one reference that a load has taken. An asset that has no handle is ignored.
    void BindAsset(const std::shared_ptr<Asset>& asset);
    void BindAsset(const std::string& assetPath);

private:
    void OnDestroy() override { m_AssetBindings.ReleaseAll(); }

    HeldAssets m_AssetBindings;
};

} // namespace Qor::ResourceManagement
