#pragma once

#include "base/Event.h"
#include "engine/core/Geometry.h"
#include "engine/graphics/Texture.h"

namespace Engine {

/// A rectangle of a texture. Main thread only.
class Sprite final : public AssetObject {
public:
    /// `rect` is in texels from the bottom left, and `pivot` in fractions of it.
    Sprite(Handle<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f));
    /// Covers the whole texture.
    explicit Sprite(const Handle<Texture>& texture);
    /// Stands for the sprite of this name in the atlas with this tag, which is asked for when it is needed.
    Sprite(std::string atlasTag, std::string name);

    /// For an atlas sprite that has no living texture, each call raises `SpriteAtlas::Requested`; the answer
    /// is null until a handler has supplied the atlas.
    Handle<Texture> GetTexture();

    /// For an atlas sprite these are known once it has had its texture.
    const Rect& GetRect() const { return m_Rect; }
    Vec2 Pivot() const { return m_Pivot; }
    /// The rectangle in texture coordinates.
    Rect UvRect() const;

private:
    Handle<Texture> m_Texture;
    Rect m_Rect;
    Vec2 m_Pivot{0.5f};
    std::string m_AtlasTag;
};

/// Named sprites that are loaded together. Its name is the tag by which sprites refer to it.
class SpriteAtlas final : public AssetObject {
public:
    using Supply = std::function<void(Handle<SpriteAtlas>)>;

    /// Owns the sprites.
    explicit SpriteAtlas(std::vector<Handle<Sprite>> sprites) : m_Sprites(std::move(sprites)) {}

    /// A sprite needs the atlas with this tag. A handler passes it to `supply`, at once or later.
    static Base::Event<const std::string& /*tag*/, const Supply& /*supply*/>& Requested();

    const std::vector<Handle<Sprite>>& Sprites() const { return m_Sprites; }
    /// Null when there is none of that name.
    Handle<Sprite> GetSprite(std::string_view name) const;

private:
    void CollectParts(std::vector<Object*>& parts) override;

    std::vector<Handle<Sprite>> m_Sprites;
};

} // namespace Engine
