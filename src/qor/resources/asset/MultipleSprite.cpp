/*
 * Builds a sheet from an asset's loaded objects, with sprites stored by name and one texture
 * beside them. Lookups return null for an unknown name.
 */
#include "qor/resources/asset/MultipleSprite.h"

using namespace Engine;

namespace Qor::ResourceManagement {

Handle<MultipleSprite> MultipleSprite::Create(std::span<const Handle<AssetObject>> objects) {
    // Only an empty input gives null; objects without a sprite still give a sheet, with an empty
    // list.
    if (objects.empty())
        return nullptr;
    const auto sheet = Engine::Create<MultipleSprite>();
    for (const Handle<AssetObject>& object : objects) {
        // Sprites never reach the texture branch. There the first object that converts to a
        // texture wins, and others leave the member null.
        if (const auto sprite = object.As<Sprite>())
            sheet->spriteList.TryAdd(sprite->Name(), sprite);
        else if (!sheet->m_Texture)
            sheet->m_Texture = object.As<Texture>();
    }
    // A ".sheet" file links to its texture, which is then not among its own objects.
    if (!sheet->m_Texture && !sheet->spriteList.empty())
        sheet->m_Texture = sheet->spriteList.begin()->second->GetTexture();
    return sheet;
}

Handle<Sprite> MultipleSprite::GetSprite(const std::string& name) const {
    const Handle<Sprite>* sprite = spriteList.Find(name);
    return sprite ? *sprite : nullptr;
}

void MultipleSprite::GetAllSprites(std::vector<Handle<Sprite>>& sprites) const {
    // The caller's list is replaced, not extended.
    sprites.clear();
    for (const auto& [name, sprite] : spriteList)
        sprites.push_back(sprite);
}

} // namespace Qor::ResourceManagement
