/*
 * Checks a scene change at once, posts the work itself to the frame loop and gives the caller a
 * request to wait on.
 */
#include "engine/assets/SceneLoader.h"

#include "base/Error.h"
#include "base/json/Json.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

using namespace Base;

namespace Engine {

std::shared_ptr<SceneRequest> SceneLoader::LoadAsync(const std::string& path, SceneLoadMode mode) {
    const Handle<AssetBundle> bundle = AssetBundle::Holding(path);
    if (!bundle) {
        Log::Error("No open bundle holds the scene " + path + ".");
        return nullptr;
    }
    // Captured by value, as the caller's path may be gone when this runs. The file is read and
    // parsed only then.
    return Schedule([=] {
        try {
            Scene::Load(path, Json::Parse(AsText(bundle->ReadFile(path))), mode, &AssetBundle::ResolveLink);
        } catch (const Error& error) {
            Log::Error("Cannot load the scene " + path + ": " + error.Message());
        }
    });
}

std::shared_ptr<SceneRequest> SceneLoader::UnloadAsync(const std::shared_ptr<Scene>& scene) {
    const auto loaded = Scene::Loaded();
    if (loaded.size() == 1 || std::ranges::count(loaded, scene) == 0)
        return nullptr;
    return Schedule([scene] { Scene::Unload(scene); });
}

std::shared_ptr<SceneRequest> SceneLoader::Schedule(std::function<void()> change) {
    auto request = std::make_shared<SceneRequest>();
    // The lambda shares ownership of the request, so the caller may drop it. The flag is set after
    // RunGuarded returns, and so never before the change has been tried.
    FrameLoop::Post([request, change = std::move(change)] {
        RunGuarded(change);
        request->m_IsDone = true;
    });
    return request;
}

} // namespace Engine
