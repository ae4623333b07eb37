#pragma once

#include "base/LineAligned.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Base {
class Type;
}

namespace Engine {

/// Tells tools how to treat an object. The engine only carries it.
enum class Hiding { None, HiddenAndUnsaved };

/// The root of everything that the engine owns: scene objects, components and assets.
///
///     Handle<Texture> texture = Create<Texture>(64, 64);
///     Destroy(texture);
///
/// Main thread only. An object lives until it is destroyed, whoever still refers to it. Its memory stays
/// until the end of that frame, so it may destroy itself from its own callback; a coroutine that waits must
/// test a handle to its object after each wait.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return m_Lifeline->id; }
    bool IsAlive() const { return m_Lifeline->alive; }

    /// True from the first destroy callback on.
    bool IsBeingDestroyed() const { return m_BeingDestroyed; }

    virtual const std::string& Name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    Hiding GetHiding() const { return m_Hiding; }
    void SetHiding(Hiding hiding) { m_Hiding = hiding; }

    /// The registered type of the most derived class, or null when that class is not registered.
    const Base::Type* FindType() const;

    /// Whether the most derived class is registered, as `type` or as something derived from it.
    bool IsA(const Base::Type& type) const;

    /// The full name of the most derived class, with points between namespaces.
    std::string TypeName() const;

    /// "name (full type name)".
    std::string ToString() const;

    const std::shared_ptr<Detail::Lifeline>& GetLifeline() const { return m_Lifeline; }

protected:
    Object();

    /// The objects that are destroyed together with this one.
    virtual void CollectParts(std::vector<Object*>&) {}

    /// The first step of destruction: this object and all its parts are still usable.
    virtual void OnDying() {}

    /// The last step: let go of resources and links. Must not run the game's code.
    virtual void OnRelease() {}

private:
    friend void DestroyNow(const Handle<Object>& object);

    const std::shared_ptr<Detail::Lifeline> m_Lifeline;
    std::string m_Name;
    Hiding m_Hiding = Hiding::None;
    bool m_BeingDestroyed = false;
};

/// An object that lives outside any scene: a texture, a text, a template.
class AssetObject : public Object {};

/// Hands the engine an object that reflection has made. Does nothing for one that it already owns.
void Adopt(std::shared_ptr<Object> object);

/// Makes an asset. Scene objects come from `SceneObject::Create`, components from `AddComponent`.
template <std::derived_from<Object> T, class... Args>
Handle<T> Create(Args&&... args) {
    auto object = Base::MakeShared<T>(std::forward<Args>(args)...);
    Handle<T> handle = object.get();
    Adopt(std::move(object));
    return handle;
}

/// Makes an object of a registered type with its parameterless constructor.
Handle<Object> CreateObject(const Base::Type& type);

/// Destroys at the end of the first frame in which `delay` seconds of game time have passed; at once when the
/// game is not playing. Null and destroyed objects are ignored, here and in `DestroyNow`.
void Destroy(const Handle<Object>& object, float delay = 0);

void DestroyNow(const Handle<Object>& object);

/// Destroys the assets that no handle refers to.
void UnloadUnusedAssets();

/// Every living object that `accept` takes, oldest first. Walks all objects: not for every frame.
std::vector<Handle<Object>> FindObjects(const std::function<bool(Object&)>& accept);

template <class T>
std::vector<Handle<T>> FindObjects() {
    std::vector<Handle<T>> found;
    for (const Handle<Object>& object : FindObjects([](Object& any) { return dynamic_cast<T*>(&any); }))
        found.push_back(object.As<T>());
    return found;
}

} // namespace Engine
