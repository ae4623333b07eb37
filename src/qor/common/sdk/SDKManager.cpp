/*
 * Keeps the registered adapters in a list that only grows, and walks it for frame updates and for
 * the notifications that `Trigger` passes to adapters of a matching type. Callbacks arrive through
 * a locked queue, which the frame update empties after the adapters have run, so what they enqueue
 * there runs in the same frame.
 */
#include "qor/common/sdk/SDKManager.h"

#include "base/Immortal.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Qor {
namespace {

struct State {
    std::vector<std::shared_ptr<SDKBase>> instances;
    // Recursive, because an action may enqueue another while `SDKRunAction` holds the lock.
    std::recursive_mutex queueMutex;
    std::deque<SDKAction> queue;
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

} // namespace

void SDKManager::Register(std::shared_ptr<SDKBase> adapter) {
    if (adapter)
        GetState().instances.push_back(std::move(adapter));
}

void SDKManager::Enqueue(SDKAction action) {
    std::lock_guard lock(GetState().queueMutex);
    GetState().queue.push_back(std::move(action));
}

void SDKManager::Update() {
    UpdateSDKInstances();
    SDKRunAction();
}

void SDKManager::UpdateSDKInstances() {
    ForEachAdapter([](SDKBase& adapter) { adapter.Update(); });
}

void SDKManager::SDKRunAction() {
    std::lock_guard lock(GetState().queueMutex);
    for (auto& queue = GetState().queue; !queue.empty();) {
        const SDKAction action = std::move(queue.front());
        // Removed before it runs, so an action that throws is not run again on the next pass.
        queue.pop_front();
        action.Run();
    }
}

void SDKManager::OnApplicationFocus(bool isFocus) {
    Trigger<IApplicationFocus>([=](IApplicationFocus& adapter) { adapter.OnApplicationFocus(isFocus); });
}

void SDKManager::OnApplicationPause(bool isPause) {
    Trigger<IApplicationPause>([=](IApplicationPause& adapter) { adapter.OnApplicationPause(isPause); });
}

void SDKManager::ForEachAdapter(const std::function<void(SDKBase&)>& visit) {
    // By index, up to the present count: an adapter may register another.
    const auto& instances = GetState().instances;
    for (std::size_t i = 0, count = instances.size(); i < count; ++i)
        visit(*instances[i]);
}

} // namespace Qor
