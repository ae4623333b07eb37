#pragma once

#include "qor/common/sdk/SDKBase.h"

#include <any>
#include <functional>
#include <memory>

namespace Qor {

/// A kit's callback, on its way to the main thread.
struct SDKAction {
    void Run() const {
        if (m_Action)
            m_Action(m_UserData);
    }

    std::function<void(const std::any&)> m_Action;
    std::any m_UserData;
};

/// Gives the game's kit adapters their frame updates and notifications, and runs their callbacks on the main
/// thread. An `SDKBehaviour` in the scene drives it.
///
/// `Enqueue` is for any thread, the rest for the main thread. What an adapter or an action throws ends that
/// pass and reaches the caller.
class SDKManager {
public:
    /// The adapter stays for the rest of the process. Null is ignored.
    static void Register(std::shared_ptr<SDKBase> adapter);
    static void Enqueue(SDKAction action);

    static void Update();
    static void UpdateSDKInstances();
    /// Runs the queued actions, and those that they queue, holding the queue's lock.
    static void SDKRunAction();

    /// Calls back with each adapter that is a `T`.
    template <class T>
    static void Trigger(const std::function<void(T&)>& callback) {
        ForEachAdapter([&](SDKBase& adapter) {
            if (T* match = dynamic_cast<T*>(&adapter); match && callback)
                callback(*match);
        });
    }

    static void OnApplicationFocus(bool isFocus);
    static void OnApplicationPause(bool isPause);

private:
    static void ForEachAdapter(const std::function<void(SDKBase&)>& visit);
};

} // namespace Qor
