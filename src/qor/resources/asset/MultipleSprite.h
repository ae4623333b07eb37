#pragma once

#include "base/collections/OrderedMap.h"
#include "engine/assets/DataAsset.h"
#include "engine/graphics/Sprite.h"

#include <span>

namespace Qor::ResourceManagement {

/// A sprite sheet: a texture and the sprites cut from it, by name. Load a sheet's path as this type to get
/// one. Main thread only; the bundle owns texture and sprites.
class MultipleSprite final : public Engine::DataAsset {
public:
    /// Takes the first texture, and the first sprite of each name. Null when there are no objects.
    static Engine::Handle<MultipleSprite>
    Create(std::span<const Engine::Handle<Engine::AssetObject>> objects);

    const Engine::Handle<Engine::Texture>& texture() const { return m_Texture; }

    /// Null when there is none of that name.
    Engine::Handle<Engine::Sprite> GetSprite(const std::string& name) const;

    /// In the sheet's order.
    std::vector<Engine::Handle<Engine::Sprite>> GetAllSprites() const { return spriteList.Values(); }
    void GetAllSprites(std::vector<Engine::Handle<Engine::Sprite>>& sprites) const;

private:
    Engine::Handle<Engine::Texture> m_Texture;
    Base::OrderedMap<std::string, Engine::Handle<Engine::Sprite>> spriteList;
};

} // namespace Qor::ResourceManagement
