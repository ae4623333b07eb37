#pragma once

#include "qor/common/text/TextAssetEx.h"

class TextAssetHelper {
public:
    /// A stream over the asset's bytes, which are not copied.
    static std::unique_ptr<Qor::Misc::TextAssetExStream>
    GetDataStream(const Engine::Handle<Engine::TextAsset>& asset) {
        return Qor::Misc::TextAssetEx::GetStream(asset);
    }
};
