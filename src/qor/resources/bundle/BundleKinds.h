#pragma once

#include "qor/resources/bundle/Bundle.h"

namespace Qor::ResourceManagement {

class WebRequest;

/// From the package, blocking.
class BundleInternal final : public Bundle {
public:
    using Bundle::Bundle;

    void Initialize() override;
};

/// From the asset server, blocking. The manager never makes this kind or its asynchronous twin.
class BundleDynamic : public Bundle {
public:
    using Bundle::Bundle;

    void Initialize() override { Download(" Load BundleRemote failed"); }
};

namespace Detail {

/// What the asynchronous kinds share. They do nothing by themselves: each poll looks at the request and the
/// dependencies. A routine can yield one.
template <class Root>
class PolledBundle : public Root, public Engine::Enumerator {
public:
    using Root::Root;

    bool isDone() final;
    float progress() final;
    Engine::Handle<Engine::AssetBundle> assetBundle() override;
    void WaitForComplete() final;

    bool Step() final { return !isDone(); }
    Engine::Yielded Current() const final { return Engine::WaitCustom{this->_assetBundle}; }
    void Reset() {}

protected:
    struct RequestState {
        bool isDone;
        float progress;
        std::string error;
    };

    /// Nothing before `Initialize` and after disposal.
    virtual std::optional<RequestState> Poll() = 0;
    virtual void WaitForRequest() = 0;
};

template <class Root>
class DownloadedBundle : public PolledBundle<Root> {
public:
    using PolledBundle<Root>::PolledBundle;

    void Initialize() final;

protected:
    using typename PolledBundle<Root>::RequestState;

    std::optional<RequestState> Poll() final;
    void WaitForRequest() final;
    Engine::Handle<Engine::AssetBundle> Opened() final;
    void OnDispose(bool unloadAllLoadedObjects) final;

    std::shared_ptr<WebRequest> m_WebRequest;
};

extern template class PolledBundle<Bundle>;
extern template class PolledBundle<BundleDynamic>;
extern template class DownloadedBundle<Bundle>;
extern template class DownloadedBundle<BundleDynamic>;

} // namespace Detail

/// From the asset server, through the bundle cache.
class BundleAsync final : public Detail::DownloadedBundle<Bundle> {
public:
    using DownloadedBundle::DownloadedBundle;
};

/// The same, but without a bundle while a dependency has none.
class BundleDynamicAsync final : public Detail::DownloadedBundle<BundleDynamic> {
public:
    using DownloadedBundle::DownloadedBundle;

    Engine::Handle<Engine::AssetBundle> assetBundle() override;
    bool isSuccessed();
};

/// From the package.
class BundleInternalAsync final : public Detail::PolledBundle<Bundle> {
public:
    using PolledBundle::PolledBundle;

    void Initialize() override;

private:
    std::optional<RequestState> Poll() override;
    void WaitForRequest() override { m_LoadRequest->Wait(); }
    Engine::Handle<Engine::AssetBundle> Opened() override {
        return m_LoadRequest ? m_LoadRequest->Result() : nullptr;
    }
    void OnDispose(bool unloadAllLoadedObjects) override;

    std::shared_ptr<Engine::AssetBundleRequest> m_LoadRequest;
};

} // namespace Qor::ResourceManagement
