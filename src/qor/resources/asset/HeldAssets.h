#pragma once

#include "base/collections/OrderedMap.h"
#include "qor/resources/asset/Asset.h"

namespace Qor::ResourceManagement {

/// The references that one owner will give back. Main thread only.
class HeldAssets {
public:
    /// Records a reference that a load has already taken.
    void Add(const std::shared_ptr<Asset>& asset) { ++m_Counts[asset]; }

    void ReleaseAll() {
        for (const auto& [asset, count] : std::exchange(m_Counts, {}))
            for (int i = 0; i < count; ++i)
                asset->Unload();
    }

private:
    Base::OrderedMap<std::shared_ptr<Asset>, int> m_Counts;
};

} // namespace Qor::ResourceManagement
