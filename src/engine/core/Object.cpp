/*
 * Owns the adopted objects and ends their lives in stages. `Adopt` puts an object into `living`;
 * `Destroy` files it in `doomed` under a game time, or passes it straight to `DestroyNow`, which
 * runs the callbacks, marks it dead and moves it to `dead`. `EndFrame`, run in the Destruction
 * phase of the frame loop, takes the due entries and then frees the memory.
 */
#include "engine/core/Object.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/StackTrace.h"
#include "base/reflection/Type.h"
#include "base/reflection/Value.h"
#include "base/text/Text.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"

#include <map>

namespace Engine {
namespace {

struct Registry {
    Registry() {
        FrameLoop::On(FramePhase::Destruction).Add([this] { EndFrame(); });
    }

    void EndFrame() {
        // Destroy callbacks may doom further objects.
        while (!doomed.empty() && doomed.begin()->first <= Clock::Time())
            DestroyNow(doomed.extract(doomed.begin()).mapped());
        // The list is detached before its objects are freed, so a destructor that destroys more
        // objects fills a fresh list, which the loop then empties too.
        while (!dead.empty())
            std::exchange(dead, {});
    }

    std::map<ObjectId, std::shared_ptr<Object>> living;
    std::multimap<double, Handle<Object>> doomed; // By the game time at which they go.
    std::vector<std::shared_ptr<Object>> dead;    // Their code may still be on the stack.
};

Registry& GetRegistry() {
    static Base::Immortal<Registry> registry;
    return *registry;
}

ObjectId NextId() {
    // Ids start at 1 and rise, so `living`, sorted by id, runs from oldest to newest.
    static std::atomic<ObjectId> last = 0;
    return ++last;
}

} // namespace

void Detail::ThrowUnusable(const std::type_info& handleType, bool wasDestroyed) {
    const std::string name = Base::Demangle(handleType.name());
    if (wasDestroyed)
        throw Base::ObjectDisposedError("The object of this " + name + " has been destroyed.");
    throw Base::NullReferenceError("This " + name + " is null.");
}

Object::Object() : m_Lifeline(std::make_shared<Detail::Lifeline>(NextId())) {}

Object::~Object() {
    m_Lifeline->alive = false;
}

const Base::Type* Object::FindType() const {
    return Base::Type::Find(typeid(*this));
}

bool Object::IsA(const Base::Type& type) const {
    const Base::Type* own = FindType();
    return own && type.IsAssignableFrom(*own);
}

std::string Object::TypeName() const {
    const Base::Type* type = FindType();
    return type ? type->FullName() : Base::ReplaceAll(Base::Demangle(typeid(*this).name()), "::", ".");
}

std::string Object::ToString() const {
    return Name() + " (" + TypeName() + ")";
}

void Adopt(std::shared_ptr<Object> object) {
    if (const ObjectId id = Base::Require(object, "The object to adopt").Id(); object->IsAlive())
        GetRegistry().living.try_emplace(id, std::move(object));
}

Handle<Object> CreateObject(const Base::Type& type) {
    auto object = type.Create().As<std::shared_ptr<Object>>();
    Adopt(object);
    return object.get();
}

// While playing, a delay of 2 at game time 10 files the object under 12; a negative or NaN delay
// counts as 0.
void Destroy(const Handle<Object>& object, float delay) {
    if (!Application::Facts().isPlaying)
        DestroyNow(object);
    else if (object)
        GetRegistry().doomed.emplace(Clock::Time() + (delay > 0 ? delay : 0), object);
}

void DestroyNow(const Handle<Object>& object) {
    if (!object)
        return;

    // Depth first, so that parents hear of their end before their children.
    std::vector<std::shared_ptr<Object>> dying;
    // An explicit stack, with new parts reversed so that the first one is popped first. For a
    // parent with parts A and B, where A holds C, the order is parent, A, C, B. The flag skips
    // parts listed twice and calls that come back in from a callback.
    for (std::vector<Object*> next{object.Get()}; !next.empty();) {
        Object* part = next.back();
        next.pop_back();
        if (!part || std::exchange(part->m_BeingDestroyed, true))
            continue;
        dying.push_back(part->shared_from_this());
        const auto firstNew = std::ssize(next);
        part->CollectParts(next);
        std::reverse(next.begin() + firstNew, next.end());
    }

    for (const auto& part : dying)
        part->OnDying();
    for (const auto& part : dying)
        part->OnRelease();

    // Marked dead only after both callback rounds, so `IsAlive` still holds for the whole group
    // inside them; `dead` keeps the memory until `EndFrame`.
    Registry& registry = GetRegistry();
    for (auto& part : dying) {
        part->m_Lifeline->alive = false;
        registry.living.erase(part->Id());
        registry.dead.push_back(std::move(part));
    }
}

void UnloadUnusedAssets() {
    // A count of one is the object's own hold on its lifeline, and the registry's hold on the
    // object.
    const auto isUnused = [](Object& object) {
        return dynamic_cast<AssetObject*>(&object) && object.GetLifeline().use_count() == 1 &&
               object.weak_from_this().use_count() == 1;
    };
    for (const Handle<Object>& asset : FindObjects(isUnused))
        DestroyNow(asset);
}

std::vector<Handle<Object>> FindObjects(const std::function<bool(Object&)>& accept) {
    std::vector<Handle<Object>> found;
    // `accept` must not destroy objects, since that would erase entries from the map being walked.
    for (const auto& [id, object] : GetRegistry().living)
        if (accept(*object))
            found.emplace_back(object.get());
    return found;
}

} // namespace Engine
