/*
 * Keeps the reference count of one asset and carries it through disposal, replacement and
 * reloading. Unload only counts and, when the last reference goes, arms the collector; Dispose is
 * a separate step. After HandOver, releases are passed on to the successor. Reload drops the
 * object and runs the subclass's Initialize again.
 */
#include "qor/resources/asset/Asset.h"

#include "engine/assets/TextAsset.h"
#include "qor/common/D.h"
#include "qor/resources/asset/AssetCollectUtility.h"
#include "qor/resources/bundle/BundleManager.h"

namespace Qor::ResourceManagement {

Asset::Asset(std::string assetPath, std::string bundleName, const Base::Type* assetType)
    : m_AssetPath(std::move(assetPath)), m_BundleName(std::move(bundleName)), m_AssetType(assetType) {}

void Asset::Unload() {
    if (const auto successor = m_Successor.lock()) {
        successor->Unload();
        return;
    }
    if (--m_References > 0)
        return;
    AssetCollectUtility::SetAssetModified(true);
    if (m_References < 0)
        D::Error("[Asset] Asset " + m_AssetPath + " ref count less than 0");
}

void Asset::HandOver(const std::shared_ptr<Asset>& successor) {
    // With three references, the successor gets three Load calls and this count falls to zero, so
    // the releases still to come balance out there.
    for (; m_References > 0; --m_References)
        successor->Load();
    Dispose();
    m_Successor = successor;
}

void Asset::GCMark() {
    if (m_References > 0 && request)
        request->GCMark();
}

void Asset::Dispose() {
    // Runs first, because it may still need the object that is cleared below.
    OnDispose();
    m_Disposed = true;
    m_AssetPath.clear();
    m_Asset = nullptr;
}

void Asset::ReloadIfDestroyed() {
    // An Id other than zero on a handle that tests false marks an object that was loaded and then
    // destroyed. An asset that never loaded has no Id and is not retried.
    if (m_Asset.Id() != 0 && !m_Asset)
        Reload();
}

bool Asset::IsOutdated() const {
    const auto current = BundleManager::GetBundleData(m_AssetPath);
    // Without a bundle, or without a current catalogue entry, the asset counts as up to date.
    return request && current && request->hash() != current->bundleHash;
}

void Asset::OnDispose() {
    if (m_AssetUnloadable)
        Engine::DestroyNow(m_Asset.As<Engine::TextAsset>());
}

void Asset::Reload() {
    OnDispose();
    m_Asset = nullptr;
    // The bundle may have been replaced meanwhile, which leaves the old one for the sweep.
    AssetCollectUtility::SetAssetModified(true);
    Initialize();
}

} // namespace Qor::ResourceManagement
