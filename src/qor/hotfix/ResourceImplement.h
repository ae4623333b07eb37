#pragma once

#include "base/Bytes.h"

#include <functional>
#include <optional>
#include <string>

namespace QorCore::Script::HotFix {

/// The hot-update manager's way to the resource system, which it does not link to. Main thread only.
class ResourceImplement {
public:
    /// An asset's bytes, or none when there is no such asset.
    using Reader = std::function<std::optional<Base::Bytes>(const std::string& assetPath)>;

    /// Set by `HotFixMgr::Initialize`.
    static Reader& LoadTextBytes();
};

} // namespace QorCore::Script::HotFix
