#pragma once

#include "engine/core/Object.h"

#include <string_view>

namespace Engine {

/// The base of assets that are nothing but the stored fields of a registered class, such as settings.
/// Its file reads `{"type": "Full.Name", "fields": {...}}`.
class DataAsset : public AssetObject {
public:
    static constexpr std::string_view Extension = ".asset";
};

} // namespace Engine
