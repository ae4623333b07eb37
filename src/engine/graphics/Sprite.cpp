/*
 * Serves rectangles of textures, held from construction or looked up by name in an atlas when
 * first needed. A tagged sprite raises an event with a callback, and a handler answers by passing
 * the atlas to it. The callback then copies texture, rectangle and pivot from the packed sprite of
 * the same name.
 */
#include "engine/graphics/Sprite.h"

#include "base/Immortal.h"
#include "engine/core/Log.h"

namespace Engine {

Sprite::Sprite(Handle<Texture> texture, Rect rect, Vec2 pivot)
    : m_Texture(std::move(texture)), m_Rect(rect), m_Pivot(pivot) {}

Sprite::Sprite(const Handle<Texture>& texture)
    : Sprite(texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}) {}

Sprite::Sprite(std::string atlasTag, std::string name) : m_AtlasTag(std::move(atlasTag)) {
    SetName(std::move(name));
}

Handle<Texture> Sprite::GetTexture() {
    if (m_Texture || m_AtlasTag.empty())
        return m_Texture;

    // A handler may answer after this sprite has gone, so the callback holds a handle and tests
    // it. A null atlas or an unknown name changes nothing.
    const SpriteAtlas::Supply supply = [self = Handle<Sprite>(this)](const Handle<SpriteAtlas>& atlas) {
        if (const Handle<Sprite> packed = self && atlas ? atlas->GetSprite(self->Name()) : nullptr) {
            self->m_Texture = packed->m_Texture;
            self->m_Rect = packed->m_Rect;
            self->m_Pivot = packed->m_Pivot;
        }
    };
    RaiseGuarded(SpriteAtlas::Requested(), m_AtlasTag, supply);
    // Set by now only if a handler answered during the raise.
    return m_Texture;
}

Rect Sprite::UvRect() const {
    if (!m_Texture)
        return {0, 0, 1, 1};
    const Vec2 size(m_Texture->Width(), m_Texture->Height());
    // In a 200 by 100 texture, {50, 25, 100, 50} becomes {0.25, 0.25, 0.5, 0.5}.
    return {m_Rect.x / size.x, m_Rect.y / size.y, m_Rect.width / size.x, m_Rect.height / size.y};
}

Base::Event<const std::string&, const SpriteAtlas::Supply&>& SpriteAtlas::Requested() {
    static Base::Immortal<Base::Event<const std::string&, const Supply&>> event;
    return *event;
}

Handle<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const Handle<Sprite>& sprite : m_Sprites)
        if (sprite && sprite->Name() == name)
            return sprite;
    return nullptr;
}

void SpriteAtlas::CollectParts(std::vector<Object*>& parts) {
    for (const Handle<Sprite>& sprite : m_Sprites)
        parts.push_back(sprite.Get());
}

} // namespace Engine
