/*
 * Keeps the list of loaded scenes, whose front is the active one, plus a separate scene for kept
 * objects. A scene holds no list of its objects: Roots searches all scene objects for those that
 * point to it. Loading and unloading change the list before they destroy or wake objects, so
 * callbacks already see the new state.
 */
#include "engine/scene/Scene.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/io/Path.h"
#include "base/json/Json.h"
#include "base/text/Text.h"

namespace Engine {
namespace {

struct State {
    std::vector<std::shared_ptr<Scene>> loaded{std::make_shared<Scene>("")}; // The first is the active one.
    std::shared_ptr<Scene> kept = std::make_shared<Scene>("");
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

void DestroyObjects(const Scene& scene) {
    for (const Handle<SceneObject>& root : scene.Roots())
        DestroyNow(root);
}

} // namespace

std::shared_ptr<Scene> Scene::Load(std::string path, const Base::Json& json, SceneLoadMode mode,
                                   const AssetLinks& links) {
    std::vector<Handle<SceneObject>> roots;
    try {
        // The objects are read before the list is touched, so a faulty description leaves the
        // loaded scenes as they were.
        roots = ReadObjects(json.At("objects").AsArray(), links);
    } catch (...) {
        throw Base::InvalidDataError(path + ": " + Base::MessageOf(), std::current_exception());
    }

    const auto scene = std::make_shared<Scene>(std::move(path));
    if (mode == SceneLoadMode::Single) {
        for (const auto& previous : std::exchange(GetState().loaded, {scene}))
            DestroyObjects(*previous);
    } else {
        GetState().loaded.push_back(scene);
    }

    // An earlier root's wake-up may have destroyed or adopted a later one, or unloaded the whole scene.
    for (const Handle<SceneObject>& root : roots) {
        // A root that already has a scene was given a parent there by an earlier callback and
        // needs no second entry.
        if (!root || root->GetScene())
            continue;
        if (std::ranges::count(GetState().loaded, scene) > 0)
            root->EnterScene(scene);
        else
            DestroyNow(root);
    }
    return scene;
}

// Unloading the front scene makes the next one active: with A and B loaded, unloading A leaves B
// in front. The parameter is held by value, so the scene outlives its removal from the list.
bool Scene::Unload(std::shared_ptr<Scene> scene) {
    if (GetState().loaded.size() == 1 || std::erase(GetState().loaded, scene) == 0)
        return false;
    DestroyObjects(*scene);
    return true;
}

std::shared_ptr<Scene> Scene::Active() {
    return GetState().loaded.front();
}

std::vector<std::shared_ptr<Scene>> Scene::Loaded() {
    return GetState().loaded;
}

std::shared_ptr<Scene> Scene::FindByPath(std::string_view path) {
    // An empty path matches nothing, although the initial scene has one.
    for (const auto& scene : GetState().loaded)
        if (!path.empty() && Base::EqualsIgnoreCase(scene->Path(), path))
            return scene;
    return nullptr;
}

std::shared_ptr<Scene> Scene::Kept() {
    return GetState().kept;
}

std::string Scene::Name() const {
    return Base::FileStem(m_Path);
}

std::vector<Handle<SceneObject>> Scene::Roots() const {
    std::vector<Handle<SceneObject>> roots = FindObjects<SceneObject>();
    // Dormant objects have a null scene, so they are never among the roots.
    std::erase_if(
        roots, [this](const auto& object) { return object->Parent() || object->GetScene().get() != this; });
    return roots;
}

} // namespace Engine
