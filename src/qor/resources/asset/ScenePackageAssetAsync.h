#pragma once

#include "engine/scene/Scene.h"
#include "qor/resources/asset/PackageAssetAsync.h"

namespace Engine {
class SceneRequest;
}

namespace Qor::ResourceManagement {

/// Loads a scene out of a bundle, and holds no object. Scenes change only between frames, so
/// `WaitForComplete` returns as soon as the scene's load has started: await the handle for the scene.
class ScenePackageAssetAsync final : public PackageAssetAsync {
public:
    ScenePackageAssetAsync(std::string assetPath, std::string bundlePath, Engine::SceneLoadMode mode)
        : PackageAssetAsync(std::move(assetPath), std::move(bundlePath), nullptr), m_Mode(mode) {}

    /// For a scene that has been unloaded while its handle was still held.
    void LoadAgain(Engine::SceneLoadMode mode);

private:
    bool StartContent() override;
    float ContentProgress() const override;
    bool FinishContent(bool now) override;

    std::shared_ptr<Engine::SceneRequest> m_SceneRequest;
    Engine::SceneLoadMode m_Mode;
};

} // namespace Qor::ResourceManagement
