/*
 * Runs coroutines as routines on a host object and records the frame number at each Mark, so a
 * test reads the order and timing of resumption from m_Frames. A routine runs to its first yield
 * as it is started, and then goes on in Step until it returns, throws, is stopped or loses its
 * host.
 */
#include "base/Error.h"
#include "base/ScopeExit.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace testing;

namespace {

class RoutineTest : public Testing::EngineTest {
protected:
    void Mark() { m_Frames.push_back(Clock::FrameCount()); }

    Routine MarkEveryFrame() {
        while (true) {
            Mark();
            co_yield {};
        }
    }

    Handle<Object> m_Host = Create<AssetObject>();
    std::vector<std::int64_t> m_Frames;
};

TEST_F(RoutineTest, EachKindOfYieldResumesInItsFrame) {
    const auto twoFrames = []() -> Routine {
        co_yield {};
        co_yield WaitCustom{7};
    };
    const auto script = [&]() -> Routine {
        const Routine nested = twoFrames();
        const Yielded waits[] = {WaitEndOfFrame{}, WaitEndOfFrame{}, WaitSeconds{0.75},
                                 WaitEndOfFrame{}, nested,           nested};
        Mark();
        for (const Yielded& wait : waits) {
            co_yield wait;
            Mark();
        }
    };
    const auto running = StartRoutine(m_Host, script());
    Step(10, 0.25);

    // With steps of 0.25, the 0.75 seconds from frame 2 end in frame 5, and the end of that same
    // frame is still to come, hence 5 twice. The nested routine takes frames 6 and 7; yielding it
    // again when it is done costs one frame more, 8.
    EXPECT_THAT(m_Frames, ElementsAre(0, 1, 2, 5, 5, 7, 8));
    EXPECT_TRUE(running->IsDone());
}

TEST_F(RoutineTest, EndsWhenStoppedWhenItThrowsAndWithItsHost) {
    const auto throwing = []() -> Routine {
        co_yield {};
        throw Base::InvalidOperationError("broken");
    };
    const auto failed = StartRoutine(m_Host, throwing());
    StartRoutine(m_Host, MarkEveryFrame())->Stop();
    StartRoutine(m_Host, MarkEveryFrame());
    Step();
    EXPECT_TRUE(failed->IsDone());
    DestroyNow(m_Host);
    Step();

    // Both marking routines run to their first yield in frame 0; only the one not stopped marks
    // frame 1, and none marks after the host is gone.
    EXPECT_THAT(m_Frames, ElementsAre(0, 0, 1));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(RoutineTest, ItsLocalsGoBeforeTheMemoryOfItsDestroyedHost) {
    const std::weak_ptr<Object> memory = m_Host->weak_from_this();
    bool foundHost = false;
    const auto guarded = [&]() -> Routine {
        const Base::ScopeExit leave([&] { foundHost = !memory.expired(); });
        // Longer than the test lasts, so only the host's destruction can end the routine and run
        // the guard above.
        co_yield WaitSeconds{100};
    };
    const auto running = StartRoutine(m_Host, guarded());
    Destroy(m_Host);
    Step(2);

    EXPECT_TRUE(foundHost);
    EXPECT_TRUE(memory.expired());
}

} // namespace
