#pragma once

#include "qor/resources/ResourceMgr.h"

namespace Qor {

/// A load to be started later, or from a routine. Main thread only.
///
///     auto request = AssetLoadRequest<Texture>::Get(path, this);
///     co_yield request->LoadAsync();
///     Show(request->Object());
template <class T>
class AssetLoadRequest : public std::enable_shared_from_this<AssetLoadRequest<T>> {
public:
    static std::shared_ptr<AssetLoadRequest> Get(std::string assetPath, AssetOwner owner) {
        return std::shared_ptr<AssetLoadRequest>(
            new AssetLoadRequest(std::move(assetPath), std::move(owner)));
    }

    /// Set when `LoadAsync` ends, and by nothing else.
    const Engine::Handle<T>& Object() const { return m_Object; }

    Engine::Handle<T> Load() const { return ResourceMgr::Load<T>(m_Owner, m_AssetPath); }

    /// The routine keeps the request alive.
    Engine::Routine LoadAsync() { return Run(this->shared_from_this()); }

private:
    AssetLoadRequest(std::string assetPath, AssetOwner owner)
        : m_AssetPath(std::move(assetPath)), m_Owner(std::move(owner)) {}

    static Engine::Routine Run(std::shared_ptr<AssetLoadRequest> self) {
        const auto asset = ResourceMgr::Request(self->m_AssetPath, Base::TypeOf<T>());
        if (!asset)
            co_return;
        ResourceMgr::BindAsset(self->m_Owner, asset);
        co_yield Engine::Routine(asset);
        self->m_Object = ResourceMgr::Take(*asset, Base::TypeOf<T>()).template As<T>();
    }

    std::string m_AssetPath;
    AssetOwner m_Owner;
    Engine::Handle<T> m_Object;
};

} // namespace Qor
