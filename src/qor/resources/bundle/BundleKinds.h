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

/// While one lives, a polled handle that a walk has found done is taken as done without another walk. A done
/// handle stays done until code other than polling runs, so a pass covers polling only; a scan that asks
/// every handle of a chain then walks the chain once, not once for each handle. Passes nest. Main thread
/// only.
class PollingPass {
public:
    PollingPass();
    ~PollingPass();
    PollingPass(const PollingPass&) = delete;
    PollingPass& operator=(const PollingPass&) = delete;

private:
    const bool m_IsOutermost;
};

/// What the walks of the asynchronous kinds see of each polled handle they pass, whatever its kind. A
/// handle's answers take in those of its dependencies, each defined the same way, and a chain of dependencies
/// can be longer than the stack is deep: the walks keep their own stack instead of recursing, and give the
/// answers, and the side effects in their order, that the recursion would.
class Polled {
protected:
    struct RequestState {
        bool isDone;
        float progress;
        std::string error;
    };

    virtual ~Polled() = default;

    static bool IsDoneOf(Polled& handle);
    static float ProgressOf(Polled& handle);
    static void WaitForAll(Polled& handle);

    virtual const std::vector<std::shared_ptr<Bundle>>& Dependencies() = 0;
    /// The own request's state; nothing when the handle has an error, before `Initialize` and after disposal.
    virtual std::optional<RequestState> Request() = 0;
    /// Takes in a dependency's `isDone`, asked before its error since asking is when a handle finds out that
    /// it has failed, and then its error; answers whether that settles this handle's `isDone`.
    virtual bool Settles(const Bundle& dependency, bool hasEnded) = 0;
    /// `isDone` once every dependency has ended without an error.
    virtual bool Conclude(const RequestState& request) = 0;
    virtual void WaitForRequest() = 0;

private:
    static Polled* Of(const std::shared_ptr<Bundle>& bundle);

    std::uint64_t m_DoneInPass = 0;
};

/// What the asynchronous kinds share. They do nothing by themselves: each poll looks at the request and the
/// dependencies. A routine can yield one.
template <class Root>
class PolledBundle : public Root, public Engine::Enumerator, public Polled {
public:
    using Root::Root;

    bool isDone() final { return IsDoneOf(*this); }
    float progress() final { return ProgressOf(*this); }
    Engine::Handle<Engine::AssetBundle> assetBundle() override;
    void WaitForComplete() final { WaitForAll(*this); }

    bool Step() final { return !isDone(); }
    Engine::Yielded Current() const final { return Engine::WaitCustom{this->_assetBundle}; }
    void Reset() {}

protected:
    /// Nothing before `Initialize` and after disposal.
    virtual std::optional<RequestState> Poll() = 0;

private:
    const std::vector<std::shared_ptr<Bundle>>& Dependencies() final { return this->dependencies; }
    std::optional<RequestState> Request() final { return this->error() ? std::nullopt : Poll(); }
    bool Settles(const Bundle& dependency, bool hasEnded) final;
    bool Conclude(const RequestState& request) final;
};

template <class Root>
class DownloadedBundle : public PolledBundle<Root> {
public:
    using PolledBundle<Root>::PolledBundle;

    void Initialize() final;

protected:
    using typename Polled::RequestState;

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
