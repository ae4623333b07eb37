#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Texture;
}

namespace Qor::ResourceManagement {

/// Keeps the textures of the images at and below its object from being unloaded, for as long as it lives.
///
/// Main thread only. It looks once, when it wakes.
class HookSpriteTextures : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::Texture>> textures;

protected:
    void OnWake() override;
    void OnDestroy() override { textures.clear(); }
};

} // namespace Qor::ResourceManagement
