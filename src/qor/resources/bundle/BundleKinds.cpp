#include "qor/resources/bundle/BundleKinds.h"

#include "qor/common/D.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/download/WebRequest.h"
#include "qor/resources/download/WebRequestHandlerAssetBundle.h"
#include "qor/resources/utility/BundleUtility.h"

using namespace Engine;

namespace Qor::ResourceManagement {

void BundleInternal::Initialize() {
    _assetBundle = AssetBundle::LoadFromFile(BundleUtility::GetInternalPath(name()));
    if (!_assetBundle)
        set_error(name() + " LoadFromFile failed");
    LoadDependencies(false);
}

namespace Detail {

template <class Root>
bool PolledBundle<Root>::isDone() {
    const std::optional<RequestState> request = this->error() ? std::nullopt : Poll();
    if (!request)
        return true;

    for (const auto& dependency : this->dependencies) {
        // Polled first, since that is when a handle finds out that it has failed.
        const bool hasEnded = dependency->isDone();
        if (dependency->error())
            this->set_error("Failed to load dependency: " + dependency->name() + ", " + *dependency->error());
        if (this->error() || !hasEnded)
            return hasEnded;
    }

    if (request->isDone && !this->_assetBundle) {
        this->_assetBundle = this->Opened();
        if (!this->_assetBundle) {
            this->set_error(this->name() + " LoadFromFileAsync failed");
            D::Error(this->name());
            D::Error(request->error);
        }
    }
    return request->isDone;
}

template <class Root>
float PolledBundle<Root>::progress() {
    const std::optional<RequestState> request = this->error() ? std::nullopt : Poll();
    if (!request)
        return 1;
    float sum = request->progress;
    for (const auto& dependency : this->dependencies)
        sum += dependency->progress();
    return sum / static_cast<float>(this->dependencies.size() + 1);
}

template <class Root>
Handle<AssetBundle> PolledBundle<Root>::assetBundle() {
    if (!this->_assetBundle)
        isDone();
    return this->error() ? nullptr : this->_assetBundle;
}

template <class Root>
void PolledBundle<Root>::WaitForComplete() {
    if (isDone())
        return;
    WaitForRequest();
    for (const auto& dependency : std::vector(this->dependencies))
        dependency->WaitForComplete();
    isDone();
}

template <class Root>
void DownloadedBundle<Root>::Initialize() {
    const std::string& name = this->name();
    m_WebRequest =
        RequestBundle(name, BundleManager::GetBundleHash(name), BundleManager::GetCrc32(name), true);
    m_WebRequest->SendWebRequest();
    this->LoadDependencies(true);
}

template <class Root>
auto DownloadedBundle<Root>::Poll() -> std::optional<RequestState> {
    if (!m_WebRequest)
        return std::nullopt;
    return RequestState{m_WebRequest->IsDone(), m_WebRequest->Progress(), m_WebRequest->Result.Error};
}

template <class Root>
void DownloadedBundle<Root>::WaitForRequest() {
    m_WebRequest->WaitForComplete();
}

template <class Root>
Handle<AssetBundle> DownloadedBundle<Root>::Opened() {
    return WebRequestHandlerAssetBundle::GetContent(m_WebRequest);
}

template <class Root>
void DownloadedBundle<Root>::OnDispose(bool unloadAllLoadedObjects) {
    this->DisposeSelf(unloadAllLoadedObjects);
    if (const auto request = std::exchange(m_WebRequest, nullptr))
        request->Dispose();
}

template class PolledBundle<Bundle>;
template class PolledBundle<BundleDynamic>;
template class DownloadedBundle<Bundle>;
template class DownloadedBundle<BundleDynamic>;

} // namespace Detail

Handle<AssetBundle> BundleDynamicAsync::assetBundle() {
    const Handle<AssetBundle> bundle = DownloadedBundle::assetBundle();
    return std::ranges::all_of(dependencies, [](const auto& other) { return !!other->assetBundle(); })
               ? bundle
               : nullptr;
}

bool BundleDynamicAsync::isSuccessed() {
    return isDone() && m_WebRequest && m_WebRequest->Result.Code == ErrorCode::Success;
}

void BundleInternalAsync::Initialize() {
    m_LoadRequest = AssetBundle::LoadFromFileAsync(BundleUtility::GetInternalPath(name()));
    LoadDependencies(true);
}

auto BundleInternalAsync::Poll() -> std::optional<RequestState> {
    if (!m_LoadRequest)
        return std::nullopt;
    return RequestState{m_LoadRequest->IsDone(), m_LoadRequest->Progress(), m_LoadRequest->Error()};
}

void BundleInternalAsync::OnDispose(bool unloadAllLoadedObjects) {
    DisposeSelf(unloadAllLoadedObjects);
    m_LoadRequest = nullptr;
}

} // namespace Qor::ResourceManagement
