#pragma once

#include "base/reflection/Attribute.h"
#include "base/reflection/SerializationHooks.h"
#include "qor/resources/ResourceMgr.h"

namespace Qor {

/// A stored field that points at an asset by path or address, and loads it only when asked. Main thread only.
///
///     image->sprite = item->icon.Resolve<Sprite>(this);
class AssetRef : public Base::ISerializationHooks {
public:
    template <class T>
    using Resolver = std::function<Engine::Handle<T>(const std::string& assetPath, const AssetOwner& owner)>;

    AssetRef() = default;
    AssetRef(const AssetRef&) = default;
    AssetRef& operator=(const AssetRef&) = default;
    virtual ~AssetRef() = default;

    std::string assetPath;
    std::string assetID; ///< For tools; loading does not read it.

    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}

    /// Loads the asset now, for `owner` to hold. A sprite is also looked for in atlases.
    template <class T>
    Engine::Handle<T> Resolve(const AssetOwner& owner) const {
        if constexpr (std::same_as<T, Engine::Sprite>)
            return ResourceMgr::LoadSprite(owner, assetPath);
        else
            return ResourceMgr::Load<T>(owner, assetPath);
    }

    /// Leaves the loading to `resolver`; null without one.
    template <class T>
    Engine::Handle<T> Resolve(const Resolver<T>& resolver, const AssetOwner& owner) const {
        return resolver ? resolver(assetPath, owner) : nullptr;
    }

private:
    void OnBeforeSave() final { OnBeforeSerialize(); }
    void OnAfterLoad() final { OnAfterDeserialize(); }
};

class TextureRef : public AssetRef {};

/// Tells tools how to show an `AssetRef` field, and which type of asset to offer for it.
class AssetRefLabelAttribute : public Base::Attribute {
public:
    AssetRefLabelAttribute(std::string label, const Base::Type& selectorType)
        : m_Label(std::move(label)), m_SelectorType(&selectorType) {}

    const std::string& Label() const { return m_Label; }
    const Base::Type& SelectorType() const { return *m_SelectorType; }

private:
    std::string m_Label;
    const Base::Type* m_SelectorType;
};

} // namespace Qor
