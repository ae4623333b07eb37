#pragma once

#include "engine/assets/TextAsset.h"
#include "qor/common/text/TextAssetExStream.h"

namespace Qor::Misc {

class TextAssetEx {
public:
    /// Reads the asset's bytes in place. They stay valid even if the asset is destroyed first.
    static std::unique_ptr<TextAssetExStream> GetStream(const Engine::Handle<Engine::TextAsset>& asset) {
        return std::make_unique<TextAssetExStream>(*asset);
    }

    static constexpr bool Is64Bit() { return sizeof(void*) == 8; }
};

} // namespace Qor::Misc
