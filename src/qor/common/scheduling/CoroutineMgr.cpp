#include "qor/common/scheduling/CoroutineMgr.h"

#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/collections/OrderedMap.h"
#include "base/text/DateTime.h"
#include "base/text/Format.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

using namespace Base;
using namespace Engine;

namespace Qor {
namespace {

constexpr std::size_t ManyRoutines = 1000;

class CoroutineProxy;

struct State {
    Handle<CoroutineMgr> host;
    std::int64_t idCounter = 0;
    OrderedMap<std::string, std::shared_ptr<CoroutineProxy>> coroutines;
    OrderedMap<Listener, CoroutineMgr::Action> uniqueCalls;
    std::shared_ptr<RunningRoutine> uniqueBatch;
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

class CoroutineProxy {
public:
    CoroutineProxy(Routine routine, std::string name, Handle<Object> owner)
        : m_Enumerator(std::move(routine)), m_Name(std::move(name)), m_Owner(std::move(owner)) {}

    bool IsFinished() const { return m_IsFinished || !m_Owner; }
    void SetRunning(bool isRunning) { m_IsRunning = isRunning; }
    Yielded Current() const { return m_Enumerator->Current(); }

    /// The name may belong to a newer routine by now.
    void Finish() {
        m_IsFinished = true;
        auto& coroutines = GetState().coroutines;
        if (const auto* entry = coroutines.Find(m_Name); entry && entry->get() == this)
            coroutines.Remove(m_Name);
    }

    /// False once the routine is over, for whichever reason.
    bool Advance() {
        if (!IsFinished() && m_IsRunning && !IsWaiting() && !m_Enumerator->Step())
            m_IsFinished = true;
        return !IsFinished();
    }

private:
    bool IsWaiting() const {
        const Yielded current = Current();
        const auto* custom = std::get_if<WaitCustom>(&current);
        const auto* object = custom ? std::any_cast<std::shared_ptr<IYieldObject>>(&custom->value) : nullptr;
        return object && *object && !(*object)->IsDone();
    }

    Routine m_Enumerator;
    std::string m_Name;
    Handle<Object> m_Owner;
    bool m_IsRunning = true;
    bool m_IsFinished = false;
};

CoroutineMgr& Host() {
    if (!GetState().host)
        throw InvalidOperationError("CoroutineMgr has not been started.");
    return *GetState().host;
}

std::shared_ptr<CoroutineProxy> FindProxy(std::string_view name) {
    const auto* entry = GetState().coroutines.Find(name);
    return entry ? *entry : nullptr;
}

Routine Drive(std::shared_ptr<CoroutineProxy> proxy) {
    // Also frees the name when the routine throws, or when the scheduler drops this driver.
    const ScopeExit finish([&] { proxy->Finish(); });
    while (proxy->Advance())
        co_yield proxy->Current();
}

Routine DelayCallImp(float delay, CoroutineMgr::Action action) {
    co_yield WaitSeconds{delay};
    try {
        if (action)
            action();
    } catch (...) {
        const ErrorReport error = Describe();
        throw Error("DelayCallImp: " + error.message + ":" + error.stackTrace);
    }
}

Routine AtEndOfFrame(CoroutineMgr::Action action) {
    co_yield WaitEndOfFrame{};
    if (action)
        action();
}

void RunUniqueCalls() {
    const auto calls = std::exchange(GetState().uniqueCalls, {});
    for (const bool texts : {false, true})
        for (const auto& [caller, action] : calls)
            if (action && caller.IsText() == texts)
                RunGuarded(action);
}

} // namespace

WaitCustom WaitUntilDone(std::shared_ptr<IYieldObject> object) {
    return {std::move(object)};
}

void CoroutineMgr::OnStart() {
    GetState().host = this;
}

std::shared_ptr<RunningRoutine> CoroutineMgr::StartCoroutine(Routine i, std::string name,
                                                             const Handle<Object>& owner) {
    CoroutineMgr& host = Host();
    if (GetState().coroutines.size() > ManyRoutines)
        Log::Error("Coroutine数量太多!");
    if (name.empty())
        name = GetUniqueName("AnonymousCoroutine");
    if (HasCoroutine(name)) {
        Log::Error(Format("{0}, 失败!", name));
        StopCoroutine(name);
    }

    // Only a missing owner means the host; one that is already gone ends the routine before its first step.
    const bool hasOwner = owner.Id() != 0;
    const auto proxy =
        std::make_shared<CoroutineProxy>(std::move(i), name, hasOwner ? owner : Handle<Object>(host.Owner()));
    GetState().coroutines.Set(name, proxy);
    return host.StartRoutine(Drive(proxy));
}

void CoroutineMgr::StopCoroutine(std::string_view name) {
    if (const auto proxy = FindProxy(name))
        proxy->Finish();
}

void CoroutineMgr::SuspendCoroutine(std::string_view name) {
    if (const auto proxy = FindProxy(name))
        proxy->SetRunning(false);
}

void CoroutineMgr::ResumeCoroutine(std::string_view name) {
    if (const auto proxy = FindProxy(name))
        proxy->SetRunning(true);
}

void CoroutineMgr::StopAllCoroutines() {
    for (const auto& proxy : GetState().coroutines.Values())
        proxy->Finish();
}

bool CoroutineMgr::HasCoroutine(std::string_view name) {
    return GetState().coroutines.Contains(name);
}

std::string CoroutineMgr::GetUniqueName(std::string_view prefix) {
    return Format("{0}_{1}_{2}", prefix, GetState().idCounter++, DateTime::Local(Clock::Now()).Ticks());
}

void CoroutineMgr::DelayCall(float delay, Action action) {
    StartCoroutine(DelayCallImp(delay, std::move(action)));
}

void CoroutineMgr::CallEndOfFrame(Action action) {
    Host().StartRoutine(AtEndOfFrame(std::move(action)));
}

void CoroutineMgr::UniqueCall(const Listener& caller, Action action) {
    if (!caller)
        throw ArgumentNullError("caller");
    State& state = GetState();
    // A batch can also have ended with its host, without having run.
    if (state.uniqueCalls.empty() || state.uniqueBatch->IsDone())
        state.uniqueBatch = Host().StartRoutine(AtEndOfFrame(&RunUniqueCalls));
    state.uniqueCalls.Set(caller, std::move(action));
}

} // namespace Qor
