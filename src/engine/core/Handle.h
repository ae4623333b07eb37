#pragma once

#include "base/reflection/Link.h"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

namespace Engine {

/// Never reused within a process; 0 names no object.
using ObjectId = std::uint64_t;

namespace Detail {

/// The part of an object that its handles can still read after it is gone.
struct Lifeline {
    const ObjectId id;
    std::atomic<bool> alive = true;
};

[[noreturn]] void ThrowUnusable(const std::type_info& handleType, bool wasDestroyed);

} // namespace Detail

/// A checked reference to an engine object. It tests false when null or once the object is destroyed, and
/// throws when used then.
///
///     Handle<Camera> camera = object->GetComponent<Camera>();
///     co_await NextFrame();
///     if (camera)
///         camera->Render();
///
/// A handle does not own. It can be copied, tested and compared on any thread, and keeps its identity after
/// the object's end, so it stays a valid map key.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_Object(object), m_Lifeline(object ? object->GetLifeline() : nullptr) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Handle(const Handle<U>& other) : m_Object(other.Get()), m_Lifeline(other.m_Lifeline) {}

    explicit operator bool() const { return m_Lifeline && m_Lifeline->alive.load(std::memory_order_relaxed); }

    /// The object, or null. Do not keep the pointer beyond this frame.
    T* Get() const { return *this ? m_Object : nullptr; }

    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this)
            Detail::ThrowUnusable(typeid(Handle), m_Lifeline != nullptr);
        return *m_Object;
    }

    /// The same object as a `U`; null when it is of another type or destroyed.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    ObjectId Id() const { return m_Lifeline ? m_Lifeline->id : 0; }

    template <class U>
    bool operator==(const Handle<U>& other) const {
        return m_Lifeline == other.m_Lifeline;
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator<(const Handle& other) const { return Id() < other.Id(); }

private:
    template <class>
    friend class Handle;

    T* m_Object = nullptr;
    std::shared_ptr<const Detail::Lifeline> m_Lifeline;
};

} // namespace Engine

template <class T>
struct std::hash<Engine::Handle<T>> {
    std::size_t operator()(const Engine::Handle<T>& handle) const {
        return std::hash<Engine::ObjectId>()(handle.Id());
    }
};

template <class T>
struct Base::LinkTraits<Engine::Handle<T>> {
    using Target = T;

    static std::shared_ptr<T> Share(const Engine::Handle<T>& handle) {
        return handle ? std::static_pointer_cast<T>(handle->shared_from_this()) : nullptr;
    }
    static Engine::Handle<T> From(std::shared_ptr<T> object) { return object.get(); }
};
