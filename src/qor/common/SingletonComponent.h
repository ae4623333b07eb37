#pragma once

#include "base/Immortal.h"
#include "base/reflection/Type.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Qor {

/// A component of which one is meant to exist. It registers itself when it wakes, so an override of `OnWake`
/// must call this class's. Main thread only.
///
///     class Music : public SingletonComponent<Music> { ... };
///     Music::GetOrCreateInstance()->Play(theme);
template <class T>
class SingletonComponent : public Engine::Component {
public:
    /// When there is none, logs an error and gives null.
    static Engine::Handle<T> I() {
        if (!HasInstance())
            LogError(" has not been created. Bind it to an object template, or call GetOrCreateInstance.");
        return Registered().Get();
    }

    static bool HasInstance() { return static_cast<bool>(Registered()); }

    /// When there is none, adds one to `bindOb`, or to a new object.
    static Engine::Handle<T> GetOrCreateInstance(Engine::Handle<Engine::SceneObject> bindOb = {}) {
        if (!HasInstance()) {
            if (!bindOb)
                bindOb = Engine::SceneObject::Create(Base::TypeOf<T>().Name() + "_Instance");
            Registered() = bindOb->AddComponent<T>();
        }
        return Registered();
    }

    void CleanInstance() { Registered() = nullptr; }

protected:
    void OnWake() override {
        if (HasInstance() && Registered().Get() != this)
            LogError(" has been created!");
        Registered() = static_cast<T*>(this);
    }

private:
    static Engine::Handle<T>& Registered() {
        static Base::Immortal<Engine::Handle<T>> instance;
        return *instance;
    }

    static void LogError(const char* problem) {
        Engine::Log::Error("SingletonComponent: " + Base::TypeOf<T>().Name() + problem);
    }
};

} // namespace Qor
