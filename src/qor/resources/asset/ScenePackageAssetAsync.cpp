/*
 * Replaces the second stage of a bundle load with a scene load.
 */
#include "qor/resources/asset/ScenePackageAssetAsync.h"

#include "engine/assets/SceneLoader.h"

namespace Qor::ResourceManagement {

void ScenePackageAssetAsync::LoadAgain(Engine::SceneLoadMode mode) {
    // Stored before `Reload`, since `StartContent` reads it.
    m_Mode = mode;
    Reload();
}

bool ScenePackageAssetAsync::StartContent() {
    m_SceneRequest = Engine::SceneLoader::LoadAsync(assetPath(), m_Mode);
    return m_SceneRequest != nullptr;
}

float ScenePackageAssetAsync::ContentProgress() const {
    return m_SceneRequest->Progress();
}

// Nothing is forced or stored here, so the flag has no use.
bool ScenePackageAssetAsync::FinishContent(bool) {
    return m_SceneRequest->IsDone();
}

} // namespace Qor::ResourceManagement
