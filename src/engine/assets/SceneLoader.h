#pragma once

#include "engine/scene/Scene.h"

namespace Engine {

/// A scene change that happens at the beginning of the next frame. One that fails is logged and counts as
/// done.
class SceneRequest final : public WaitObject {
public:
    bool IsDone() const override { return m_IsDone; }
    float Progress() const { return m_IsDone ? 1.0f : 0.0f; }

private:
    friend class SceneLoader;

    bool m_IsDone = false;
};

/// Loads the scenes of open bundles. Main thread only.
class SceneLoader {
public:
    /// Logs and gives null when no open bundle holds the scene.
    static std::shared_ptr<SceneRequest> LoadAsync(const std::string& path, SceneLoadMode mode);

    /// Null for the only loaded scene, and for one that is not loaded.
    static std::shared_ptr<SceneRequest> UnloadAsync(const std::shared_ptr<Scene>& scene);

private:
    static std::shared_ptr<SceneRequest> Schedule(std::function<void()> change);
};

} // namespace Engine
