#pragma once

#include "engine/core/Object.h"

namespace Qor {

/// Whoever holds loaded assets for as long as it lives. It is made implicitly from an engine object, by
/// handle or by `this`, or from a shared or weak pointer to anything else, and keeps neither alive.
class AssetOwner {
public:
    AssetOwner() = default;
    AssetOwner(std::nullptr_t) {}
    AssetOwner(Engine::Object* object) : m_Object(object) {}

    template <class T>
    AssetOwner(const Engine::Handle<T>& object) : m_Object(object) {}

    template <class T>
    AssetOwner(const std::shared_ptr<T>& owner) {
        if constexpr (std::convertible_to<T*, Engine::Object*>)
            m_Object = owner.get();
        else
            m_Plain = owner;
    }

    template <class T>
    AssetOwner(const std::weak_ptr<T>& owner) : AssetOwner(owner.lock()) {}

    bool IsAlive() const { return m_Object || !m_Plain.expired(); }

    const Engine::Handle<Engine::Object>& EngineObject() const { return m_Object; }

    /// Orders by identity, which outlasts the owner.
    bool operator<(const AssetOwner& other) const {
        return m_Object == other.m_Object ? m_Plain.owner_before(other.m_Plain) : m_Object < other.m_Object;
    }

private:
    Engine::Handle<Engine::Object> m_Object;
    std::weak_ptr<const void> m_Plain;
};

} // namespace Qor
