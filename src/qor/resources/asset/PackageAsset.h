#pragma once

#include "qor/resources/asset/Asset.h"

namespace Qor::ResourceManagement {

/// An asset of a bundle that has finished loading when `Initialize` returns.
class PackageAsset : public Asset {
public:
    PackageAsset(std::string assetPath, std::string bundlePath, const Base::Type* assetType)
        : Asset(std::move(assetPath), std::move(bundlePath), assetType) {}

    void Initialize() override;

protected:
    void OnDispose() override;
};

} // namespace Qor::ResourceManagement
