/*
 * Drives coroutines from the frame loop. `StartRoutine` wraps a routine in a `Run`, gives it to
 * the one `Scheduler` and takes the first step at once; later steps come when the scheduler finds
 * the run's phase, frame and time reached. A `Run` keeps a stack of nested routines and steps the
 * innermost one, through `CoroutineEnumerator` when it was written as a coroutine.
 */
#include "engine/core/Routine.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace Engine {
namespace {

class CoroutineEnumerator final : public Enumerator {
public:
    using Coroutine = std::coroutine_handle<Routine::promise_type>;

    explicit CoroutineEnumerator(Coroutine coroutine) : m_Coroutine(coroutine) {}
    // Valid even after the coroutine has ended, because `final_suspend` suspends and leaves the
    // frame to this owner.
    ~CoroutineEnumerator() override { m_Coroutine.destroy(); }

    bool Step() override {
        if (m_Stepping)
            throw Base::InvalidOperationError("A routine cannot be stepped from inside its own step.");
        if (m_Coroutine.done())
            return false;

        m_Stepping = true;
        m_Coroutine.resume();
        m_Stepping = false;
        // `unhandled_exception` has parked the error in the promise, so `resume` returned normally
        // and `m_Stepping` is already reset. Taking the error out makes it surface once.
        if (const std::exception_ptr error = std::exchange(m_Coroutine.promise().error, nullptr))
            std::rethrow_exception(error);
        return !m_Coroutine.done();
    }

    Yielded Current() const override { return m_Coroutine.promise().current; }

private:
    Coroutine m_Coroutine;
    bool m_Stepping = false;
};

class Run final : public RunningRoutine {
public:
    Run(Handle<Object> host, Routine routine)
        : m_Host(std::move(host)),
          m_HostMemory(m_Host->weak_from_this().lock()),
          m_Stack{std::move(routine)} {}

    bool IsDone() const override { return m_Stopped || !m_Host; }
    void Stop() override { m_Stopped = true; }

    /// Takes one step if what the routine waits for has come.
    void Resume(FramePhase phase) {
        if (!IsDone() && phase == m_Phase && Clock::FrameCount() >= m_Frame && !(Clock::Time() < m_Time))
            Advance();
    }

    void Advance() {
        if (!RunGuarded([this] { StepUntilWait(); }))
            Stop();
    }

    /// Frees the routine's locals, which a kept pointer to this run would otherwise hold.
    void Release() {
        // The stack goes first, while the host's memory is still held for the locals' destructors.
        m_Stack.clear();
        m_HostMemory = nullptr;
    }

private:
    void StepUntilWait() {
        // Steps the innermost routine until something must be waited for. A nested routine that
        // ends in a later frame lets its parent go on at once; one that ends in the call that
        // entered it costs a frame.
        for (bool justEntered = false; !IsDone();) {
            if (m_Stack.back()->Step()) {
                const Yielded yielded = m_Stack.back()->Current();
                const auto* nested = std::get_if<Routine>(&yielded);
                if (!nested)
                    return WaitOn(yielded);
                m_Stack.push_back(*nested);
                justEntered = true;
                continue;
            }
            m_Stack.pop_back();
            if (m_Stack.empty())
                return Stop();
            // Every yield costs a frame, or a loop that yields finished work would never let the frame end.
            if (justEntered)
                return WaitOn(WaitNextFrame{});
        }
    }

    // In frame 10 at time 3, `WaitSeconds{0.5}` sets frame 11 and time 3.5, and both must be
    // reached, so a wait of 0 still costs a frame. `WaitEndOfFrame` keeps frame 10 and waits
    // through its phase.
    void WaitOn(const Yielded& yielded) {
        const bool endOfFrame = std::holds_alternative<WaitEndOfFrame>(yielded);
        const auto* wait = std::get_if<WaitSeconds>(&yielded);
        m_Phase = endOfFrame ? FramePhase::EndOfFrame : FramePhase::Routines;
        m_Frame = Clock::FrameCount() + (endOfFrame ? 0 : 1);
        m_Time = Clock::Time() + (wait ? wait->seconds : 0);
    }

    Handle<Object> m_Host;
    std::shared_ptr<Object> m_HostMemory; // The destructors of the routine's locals may still touch the host.
    std::vector<Routine> m_Stack;         // The routine, and the nested ones that it is inside.
    bool m_Stopped = false;

    // The earliest moment of the next step.
    FramePhase m_Phase = FramePhase::Routines;
    std::int64_t m_Frame = 0;
    double m_Time = 0;
};

class Scheduler {
public:
    Scheduler() {
        for (const FramePhase phase : {FramePhase::Routines, FramePhase::EndOfFrame})
            FrameLoop::On(phase).Add([this, phase] { Resume(phase); });
    }

    void Add(std::shared_ptr<Run> run) { m_Runs.push_back(std::move(run)); }

private:
    void Resume(FramePhase phase) {
        // By index, up to the present count: steps and destructors start further routines.
        for (std::size_t i = 0, count = m_Runs.size(); i < count; ++i) {
            // Refers to the run itself, not to its slot, since a step can add routines and so move
            // the vector's storage.
            Run& run = *m_Runs[i];
            run.Resume(phase);
            // Checked in both phases, stepped or not, so runs that were stopped or lost their host
            // are freed here too.
            if (run.IsDone()) {
                run.Release();
                m_Runs[i] = nullptr;
            }
        }
        std::erase(m_Runs, nullptr);
    }

    std::vector<std::shared_ptr<Run>> m_Runs;
};

} // namespace

Enumerator* Routine::operator->() const {
    return &Base::Require(m_Enumerator, "The routine");
}

Routine Routine::promise_type::get_return_object() {
    return std::make_shared<CoroutineEnumerator>(CoroutineEnumerator::Coroutine::from_promise(*this));
}

std::shared_ptr<RunningRoutine> StartRoutine(const Handle<Object>& host, Routine routine) {
    static Base::Immortal<Scheduler> scheduler;
    if (!host)
        throw Base::InvalidOperationError("A routine needs a living object to run on.");

    const auto run = std::make_shared<Run>(host, std::move(routine));
    // Added before the first step, so a run that ends in that step is released by the next pass
    // like the others.
    scheduler->Add(run);
    run->Advance();
    return run;
}

} // namespace Engine
