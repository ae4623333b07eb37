#pragma once

namespace Qor {

/// Answers the engine when a sprite needs an atlas that is not loaded. It keeps no reference: if the atlas is
/// swept, the engine asks again. Main thread only.
class SpriteAtlasLoader {
public:
    /// May be repeated.
    static void Init();
    static void DeInit();
};

} // namespace Qor
