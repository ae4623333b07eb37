#pragma once

#include "engine/scene/Component.h"
#include "qor/common/scheduling/Listener.h"

namespace Qor {

/// Something that a routine of `CoroutineMgr` can wait for, with `co_yield WaitUntilDone(object)`. It is
/// asked once a frame.
class IYieldObject {
public:
    virtual ~IYieldObject() = default;
    virtual bool IsDone() = 0;
};

Engine::WaitCustom WaitUntilDone(std::shared_ptr<IYieldObject> object);

/// Runs routines by name for code that is not a component.
///
///     CoroutineMgr::StartCoroutine(FadeOut(screen), "fade", screen);
///     CoroutineMgr::UniqueCall(this, [this] { Relayout(); });
///
/// Main thread only. The boot sequence makes the one component; until the engine has started it, whatever
/// would start a routine throws `InvalidOperationError`.
class CoroutineMgr : public Engine::Component {
public:
    using Action = std::function<void()>;

    /// Takes the first step now. The routine ends when `owner` is destroyed, and takes no step at all when it
    /// is gone already; without one it lives as long as the host. One that already has the name is stopped,
    /// with an error line.
    static std::shared_ptr<Engine::RunningRoutine>
    StartCoroutine(Engine::Routine i, std::string name = {},
                   const Engine::Handle<Engine::Object>& owner = {});

    /// These do nothing for a name that is not registered.
    static void StopCoroutine(std::string_view name);
    static void SuspendCoroutine(std::string_view name);
    static void ResumeCoroutine(std::string_view name);

    static void StopAllCoroutines();
    static bool HasCoroutine(std::string_view name);
    static std::string GetUniqueName(std::string_view prefix);

    /// After `delay` seconds of game time.
    static void DelayCall(float delay, Action action);
    static void CallEndOfFrame(Action action);

    /// Runs each caller's last request of this frame at the frame's end: objects first, then texts.
    static void UniqueCall(const Listener& caller, Action action);

protected:
    void OnStart() override;
};

} // namespace Qor
