/*
 * Implements the handles that open a bundle from a local file or load it over several frames. The
 * polled kinds share three walks over their dependency trees, for being done, for progress and for
 * a blocking wait, each with a stack of its own in place of recursion. A handle's request is read
 * through `Poll`, and its bundle or error is stored only when a walk reaches `Conclude` or
 * `Settles`, so a load whose request has ended still needs a poll to finish. Downloaded and
 * internal kinds differ in the request behind this.
 */
#include "qor/resources/bundle/BundleKinds.h"

#include "qor/common/D.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/Fetch.h"
#include "qor/resources/bundle/WalkStack.h"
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
namespace {

std::uint64_t g_Pass = 0;     // The pass under way; none when 0.
std::uint64_t g_LastPass = 0; // Never taken twice, so that no mark of an old pass counts.

} // namespace

// Only the outermost pass takes a number, and a nested one joins it. If the last was 4, the outer
// pass is 5, and a nested one neither changes nor ends it, so handles found done are not walked
// again.
PollingPass::PollingPass() : m_IsOutermost(g_Pass == 0) {
    if (m_IsOutermost)
        g_Pass = ++g_LastPass;
}

PollingPass::~PollingPass() {
    if (m_IsOutermost)
        g_Pass = 0;
}

// Null for a handle that is not polled; the walks then ask such a handle directly.
Polled* Polled::Of(const std::shared_ptr<Bundle>& bundle) {
    return dynamic_cast<Polled*>(bundle.get());
}

// Goes depth first: a handle's dependencies in order, then its own request. For A that needs B, A
// is pushed, then B; B concludes and leaves its answer, A settles it, and with no dependency left
// A concludes too.
bool Polled::IsDoneOf(Polled& handle) {
    const PollingPass pass;
    struct Frame {
        Polled* handle;
        RequestState request;
        std::size_t next; ///< The dependency to ask next.
    };
    WalkStack<Frame> walk;
    std::optional<bool> answer; // Of the handle last finished, for the step below it.
    // Only a done handle is noted for the pass; one still loading is asked again if the walk meets
    // it again.
    const auto finish = [&](Polled& finished, bool isDone) {
        if (isDone)
            finished.m_DoneInPass = g_Pass;
        answer = isDone;
    };
    // Either answers at once or pushes a frame, never both. The request is read here, before the
    // dependencies, so one that ends during the walk counts at the next poll. A handle without a
    // request counts as done.
    const auto enter = [&](Polled& entered) {
        if (entered.m_DoneInPass == g_Pass)
            answer = true;
        else if (std::optional<RequestState> request = entered.Request())
            walk->push_back({&entered, std::move(*request), 0});
        else
            finish(entered, true);
    };

    enter(handle);
    while (!walk->empty()) {
        Frame& frame = walk->back();
        const std::vector<std::shared_ptr<Bundle>>& dependencies = frame.handle->Dependencies();
        if (answer) {
            // `next` has already moved past the dependency that answered, hence the - 1. If it
            // settles the matter, the remaining dependencies are not asked in this poll.
            if (frame.handle->Settles(*dependencies[frame.next - 1], *answer)) {
                finish(*frame.handle, *answer);
                walk->pop_back();
                continue;
            }
            answer.reset();
        }
        if (frame.next < dependencies.size()) {
            const std::shared_ptr<Bundle>& dependency = dependencies[frame.next++];
            if (Polled* polled = Of(dependency))
                enter(*polled); // May push, which moves `frame`.
            else
                answer = dependency->isDone();
            continue;
        }
        // Reached only when the dependencies have all ended without an error, so a handle does not
        // take its bundle earlier.
        finish(*frame.handle, frame.handle->Conclude(frame.request));
        walk->pop_back();
    }
    return *answer;
}

// Averages the request with the dependencies, each of which is first averaged with its own. A
// request at 0.5 with dependencies at 1 and 0 gives 1.5 / 3 = 0.5. Nothing is stored in the
// handles.
float Polled::ProgressOf(Polled& handle) {
    struct Frame {
        Polled* handle;
        float sum; ///< The request's progress, then each dependency's added in turn.
        std::size_t next;
    };
    WalkStack<Frame> walk;
    std::optional<float> answer;
    const auto enter = [&](Polled& entered) {
        if (const std::optional<RequestState> request = entered.Request())
            walk->push_back({&entered, request->progress, 0});
        else
            answer = 1;
    };

    enter(handle);
    while (!walk->empty()) {
        Frame& frame = walk->back();
        const std::vector<std::shared_ptr<Bundle>>& dependencies = frame.handle->Dependencies();
        // Taking the answer also empties it, so it is added once.
        if (answer)
            frame.sum += *std::exchange(answer, std::nullopt);
        if (frame.next < dependencies.size()) {
            const std::shared_ptr<Bundle>& dependency = dependencies[frame.next++];
            if (Polled* polled = Of(dependency))
                enter(*polled);
            else
                answer = dependency->progress();
            continue;
        }
        answer = frame.sum / static_cast<float>(dependencies.size() + 1);
        walk->pop_back();
    }
    return *answer;
}

// Blocks on a handle's own request first and then on its dependencies, the reverse of the order in
// which they conclude.
void Polled::WaitForAll(Polled& handle) {
    struct Frame {
        Polled* handle;
        std::vector<std::shared_ptr<Bundle>> dependencies; ///< As they were when the wait began.
        std::size_t next;
    };
    WalkStack<Frame> walk;
    const auto enter = [&](Polled& entered) {
        // A handle that is already done is skipped with all its dependencies.
        if (IsDoneOf(entered))
            return;
        entered.WaitForRequest();
        walk->push_back({&entered, entered.Dependencies(), 0});
    };

    enter(handle);
    while (!walk->empty()) {
        Frame& frame = walk->back();
        if (frame.next < frame.dependencies.size()) {
            const std::shared_ptr<Bundle> dependency = frame.dependencies[frame.next++];
            if (Polled* polled = Of(dependency))
                enter(*polled);
            else
                dependency->WaitForComplete();
            continue;
        }
        // Taken before the pop, which destroys the frame; the handle itself lives on.
        Polled& waited = *frame.handle;
        walk->pop_back();
        // Called for its effect, not its answer: with the dependencies waited for, this poll
        // stores the bundle or the error.
        IsDoneOf(waited);
    }
}

template <class Root>
bool PolledBundle<Root>::Settles(const Bundle& dependency, bool hasEnded) {
    // The text grows on its way up. If a needs b, b needs c, and c does not open, a gets "Failed
    // to load dependency: b, Failed to load dependency: c, c LoadFromFileAsync failed".
    if (dependency.error())
        this->set_error("Failed to load dependency: " + dependency.name() + ", " + *dependency.error());
    // True stops the walk at this handle, for a failure or for a dependency still loading; the
    // dependency's own answer then becomes the handle's.
    return this->error() || !hasEnded;
}

template <class Root>
bool PolledBundle<Root>::Conclude(const RequestState& request) {
    // A request can end without a bundle, which is the failure noted here. The handle still counts
    // as done, so nobody waits for it for ever.
    if (request.isDone && !this->_assetBundle) {
        this->_assetBundle = this->Opened();
        if (!this->_assetBundle) {
            this->set_error(this->name() + " LoadFromFileAsync failed");
            D::Error(this->name());
            D::Error(request.error);
        }
    }
    return request.isDone;
}

template <class Root>
Handle<AssetBundle> PolledBundle<Root>::assetBundle() {
    // Reading the bundle may itself complete the load. The error is checked afterwards, because
    // this poll can set it.
    if (!this->_assetBundle)
        isDone();
    return this->error() ? nullptr : this->_assetBundle;
}

template <class Root>
void DownloadedBundle<Root>::Initialize() {
    const std::string& name = this->name();
    m_WebRequest =
        RequestBundle(name, BundleManager::GetBundleHash(name), BundleManager::GetCrc32(name), true);
    // Sent before the dependencies are loaded, so the downloads can overlap.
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
    // Must come before the request is let go: `DisposeSelf` calls `Opened`, which gets the bundle
    // from the request.
    this->DisposeSelf(unloadAllLoadedObjects);
    if (const auto request = std::exchange(m_WebRequest, nullptr))
        request->Dispose();
}

// The member templates are defined in this source file, so a further root type needs its own line
// here or it will not link.
template class PolledBundle<Bundle>;
template class PolledBundle<BundleDynamic>;
template class DownloadedBundle<Bundle>;
template class DownloadedBundle<BundleDynamic>;

} // namespace Detail

Handle<AssetBundle> BundleDynamicAsync::assetBundle() {
    const Handle<AssetBundle> bundle = DownloadedBundle::assetBundle();
    // Holds the bundle back until each listed dependency has one as well; with an empty list it
    // passes straight through.
    return std::ranges::all_of(dependencies, [](const auto& other) { return !!other->assetBundle(); })
               ? bundle
               : nullptr;
}

bool BundleDynamicAsync::isSuccessed() {
    // Done alone does not mean success, since a failed or disposed handle is done too.
    return isDone() && m_WebRequest && m_WebRequest->Result.Code == ErrorCode::Success;
}

void BundleInternalAsync::Initialize() {
    m_LoadRequest = AssetBundle::LoadFromFileAsync(BundleUtility::GetInternalPath(name()));
    LoadDependencies(true);
}

auto BundleInternalAsync::Poll() -> std::optional<RequestState> {
    // There is no request before `Initialize` or after `OnDispose`.
    if (!m_LoadRequest)
        return std::nullopt;
    return RequestState{m_LoadRequest->IsDone(), m_LoadRequest->Progress(), m_LoadRequest->Error()};
}

void BundleInternalAsync::OnDispose(bool unloadAllLoadedObjects) {
    DisposeSelf(unloadAllLoadedObjects);
    m_LoadRequest = nullptr;
}

} // namespace Qor::ResourceManagement
