/*
 * Drives the main-thread queue, the frame registry, timers, coroutines and SDK adapters frame by
 * frame. Many callbacks append a letter to m_Notes, so that the text shows both what ran and in
 * which order. Errors that a scheduler catches are read back with TakeErrors, while those it lets
 * through are expected as exceptions.
 */
#include "CommonTest.h"
#include "base/Error.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/common/sdk/SDKBehaviour.h"

#include <thread>

using namespace Engine;
using namespace Qor;
using namespace testing;
using Registry = FrameUpdateRegistry;

namespace {

class SchedulingTest : public Testing::CommonTest {
protected:
    // Steps the engine and then calls the registry's two updates itself. m_Frame goes up first, so
    // callbacks see frames counted from 1.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            ++m_Frame;
            Step(1, seconds);
            Registry::Update(seconds);
            Registry::LateUpdate(seconds);
        }
    }

    // Accepts whatever arguments a scheduler passes, so one helper serves actions, updates and
    // timers.
    auto Note(char letter) {
        return [this, letter](auto&&...) { m_Notes += letter; };
    }

    // StartCoroutine throws InvalidOperationError until this host exists.
    static void StartHost() {
        SceneObject::Create("CoroutineMgr")->AddComponent<CoroutineMgr>();
        Step();
    }

    std::string m_Notes;
    int m_Frame = 0;
};

void Fail() {
    throw Base::Error("boom");
}

TEST_F(SchedulingTest, QueuedActionsRunWithinTheBudgetAndAThrowEndsThePass) {
    EXPECT_THROW(ThreadMgr::RunInMainThread({}), Base::ArgumentError);
    ThreadMgr::Init();
    // Each action moves the clock on by 2.1 ms. A third one still starts at 4.2 ms, but at 6.3 ms
    // the pass stops and leaves the fourth for the next.
    for (int i = 0; i < 4; ++i)
        ThreadMgr::RunInMainThread([&] { m_Notes += 'a', Clock::AdvanceByHand(0.0021); });
    ThreadMgr::RunInMainThread(&Fail);
    ThreadMgr::RunInMainThread(&ThreadMgr::DeInit);
    ThreadMgr::RunInMainThread(Note('x'));

    ThreadMgr::FixedUpdate();
    EXPECT_EQ(m_Notes, "aaa");
    // Runs the fourth action, then lets Fail's error out. The failed action is off the queue by
    // then, so the next pass goes on to DeInit, which drops the note x.
    EXPECT_THROW(ThreadMgr::FixedUpdate(), Base::Error);
    ThreadMgr::FixedUpdate();
    EXPECT_EQ(m_Notes, "aaaa");
}

TEST_F(SchedulingTest, AClosedWorkerSeesItsTokenAndCanStillReportBack) {
    ThreadMgr::Init();
    const int id = ThreadMgr::OpenThread([&](const std::stop_token& stop) {
        while (!stop.stop_requested())
            std::this_thread::yield();
        // The letter is chosen on the worker, but FixedUpdate adds the note on the main thread, so
        // m_Notes needs no lock.
        ThreadMgr::RunInMainThread(Note(ThreadMgr::IsMainThread() ? 'm' : 'w'));
    });
    ThreadMgr::RunInMainThread([id] { ThreadMgr::CloseThread(id); });
    StepUntil([&] { return ThreadMgr::FixedUpdate(), m_Notes == "w"; });

    EXPECT_EQ(ThreadMgr::OpenThread(std::function<void()>()), 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("[ThreadMgr] Failed to create thread: ")));
}

TEST_F(SchedulingTest, HandlersRunLastToFirstAndMayChangeTheListUnderThemselves) {
    int added = 0;
    Registry::RegisterUpdate("a", Note('a'));
    // A key that is already registered keeps its first handler, whether it comes as a literal or a
    // string.
    Registry::RegisterUpdate(std::string("a"), Note('x'));
    Registry::RegisterUpdate("b", Note('x'));
    // Registered last, so it runs first and takes b out before its turn. It also replaces itself
    // while running: reading the shared letter afterwards needs the callable and its captures to
    // outlive their own removal.
    Registry::RegisterUpdate(this, [this, &added, letter = std::make_shared<char>('c')](float) {
        Registry::UnregisterUpdate("b");
        Registry::UnregisterUpdate(this);
        Registry::RegisterUpdate(this, Note('d'));
        for (int i = 0; i < 300; ++i)
            Registry::RegisterUpdate(std::to_string(i), [&added](float) { ++added; });
        m_Notes += *letter;
        Fail();
    });
    // The first frame writes c and a, the second d and a. The error thrown after c does not keep a
    // from running.
    Frames(2, 0.1f);
    EXPECT_EQ(m_Notes, "cada");
    // The second frame's compaction moved the last of them into b's place.
    EXPECT_EQ(added, 300);
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("boom\r\n")));
    EXPECT_THAT(TakeMessages(), ElementsAre(EndsWith("expand queue size to 512")));
}

TEST_F(SchedulingTest, PerSecondHandlersAreSpreadAndNeverRunTwiceInAFrame) {
    Registry::RegisterPerSecondUpdate("0", [&](float) {
        m_Notes += '0';
        Registry::RegisterPerSecondUpdate("1", Note('1'));
    });
    // Five seconds are due, yet a handler runs at most once in a frame. Handler 1, added during
    // the frame, still gets its turn in it.
    Frames(1, 5);
    EXPECT_EQ(std::exchange(m_Notes, {}), "01");

    float elapsed = 0;
    Registry::RegisterPerSecondUpdate("2", Note('2'));
    Registry::RegisterPerSecondUpdate("3", [&](float seconds) { elapsed = seconds; });
    // Four handlers a second make 2.5 turns in 0.625 s, so two run. After 16 frames, or 2 s, eight
    // turns are done and handler 3 has been told of 1 s since its last run.
    Frames(5, 0.125f);
    EXPECT_EQ(m_Notes, "01");
    Frames(11, 0.125f);
    EXPECT_EQ(m_Notes, "012012");
    EXPECT_FLOAT_EQ(elapsed, 1);
}

TEST_F(SchedulingTest, APerSecondHandlerMovedByTheCompactionAtTheWrapWaitsForTheNextFrame) {
    for (const char letter : std::string_view("abcd"))
        Registry::RegisterPerSecondUpdate(std::string(1, letter), Note(letter));
    Registry::Update(0.5f);
    EXPECT_EQ(std::exchange(m_Notes, {}), "ab");

    // The wrap closes b's hole with d, which has then run already.
    Registry::UnregisterPerSecondUpdate("b");
    // Runs c and d, closes the hole so that the list is a, d, c, and runs a. The next update
    // starts at c, hence c, a, d.
    Registry::Update(5);
    EXPECT_EQ(std::exchange(m_Notes, {}), "cda");
    Registry::Update(1);
    EXPECT_EQ(m_Notes, "cad");
}

TEST_F(SchedulingTest, LabelsFadeAndTakeTurns) {
    std::vector<std::pair<float, int>> seen;
    Registry::RegisterLabelUpdate(this, [&](float weight, int label) { seen.emplace_back(weight, label); });
    // The total time goes 1, 3, 5, 6. The weights fit a turn of six seconds with two of fading at
    // either end: half at 1, full at 3, half at 5, and the next label from 0 at 6.
    for (const float seconds : {1.0f, 2.0f, 2.0f, 1.0f})
        Registry::Update(seconds);
    EXPECT_THAT(seen, ElementsAre(Pair(0.5f, 0), Pair(1, 0), Pair(0.5f, 0), Pair(0, 1)));
}

TEST_F(SchedulingTest, TimersTestBeforeTheyAddTime) {
    TimerManager::Init();
    std::vector<int> ticks, ends;
    // The elapsed time is tested before the frame's 0.5 s is added, so a full second is first seen
    // in frame 3, then in 5 and 7.
    TimerManager::Tick(3, 1, [&] { ticks.push_back(m_Frame); });
    std::shared_ptr<TimerHandler> once = TimerManager::CountDown(2, [&] {
        ends.push_back(m_Frame);
        // Restarting from its own end callback brings no second end: ends holds just frame 5.
        once->Restart();
    });
    // Nine ticks are asked for but one error is logged, as a timer that throws is dropped.
    TimerManager::Tick(9, 0, &Fail, "Shop.Refill");
    Registry::LateUpdate(0);
    Frames(12, 0.5f);
    EXPECT_THAT(ticks, ElementsAre(3, 5, 7));
    EXPECT_THAT(ends, ElementsAre(5));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("Exception in timer callback: \nowner: Shop.Refill\n")));
}

TEST_F(SchedulingTest, LongTimersEndOnTimeAndMayClearTheRest) {
    TimerManager::Init();
    // Clearing from inside a callback also drops the second timer, which is due at the same time.
    TimerManager::CountDown(3600, [&] { TimerManager::Clear(), m_Notes += 'a'; });
    TimerManager::CountDown(3600, Note('x'));
    Registry::LateUpdate(0);
    // Time summed in a float would drift by far more than two frames: near 3600 it moves in steps
    // of 1/4096 s and cannot add 1/60 exactly.
    for (; m_Notes.empty(); ++m_Frame)
        TimerManager::Update(1.0f / 60);
    EXPECT_NEAR(m_Frame, 3600 * 60, 2);
    EXPECT_EQ(m_Notes, "a");
}

// Does not end by itself. It holds its own copy of wait but just a pointer to the notes, which
// must outlive it.
Routine Count(std::string* notes, char letter, Yielded wait = {}) {
    for (;;) {
        *notes += letter;
        co_yield wait;
    }
}

TEST_F(SchedulingTest, NamedRoutinesAreReplacedSuspendedAndEndWithTheirOwner) {
    struct Gate : IYieldObject {
        bool IsDone() override { return isOpen; }
        bool isOpen = false;
    };
    StartHost();
    const auto gate = std::make_shared<Gate>();
    const auto owner = SceneObject::Create();
    CoroutineMgr::StartCoroutine(Count(&m_Notes, 'a'), "n");
    // Taking over the name ends the first routine, which wrote its a as soon as it was started,
    // and logs an error.
    CoroutineMgr::StartCoroutine(Count(&m_Notes, 'b', WaitUntilDone(gate)), "n", owner);
    EXPECT_THAT(TakeErrors(), ElementsAre("n, 失败!"));
    Step(2);
    gate->isOpen = true;
    // The gate is open now, so it is the suspension that holds the routine back.
    CoroutineMgr::SuspendCoroutine("n");
    Step(2);
    EXPECT_EQ(m_Notes, "ab");

    CoroutineMgr::ResumeCoroutine("n");
    Step();
    DestroyNow(owner);
    Step();
    EXPECT_EQ(m_Notes, "abb");
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("n"));

    // The owner is already destroyed, so the routine writes nothing and its name becomes free
    // again.
    CoroutineMgr::StartCoroutine(Count(&m_Notes, 'c'), "late", owner);
    Step(2);
    EXPECT_EQ(m_Notes, "abb");
    EXPECT_FALSE(CoroutineMgr::HasCoroutine("late"));
}

TEST_F(SchedulingTest, AFailedRoutineFreesItsName) {
    EXPECT_THROW(CoroutineMgr::StartCoroutine(Count(&m_Notes, 'x'), "early"), Base::InvalidOperationError);
    StartHost();
    const auto failing = []() -> Routine {
        co_yield WaitNextFrame{};
        Fail();
    };
    CoroutineMgr::StartCoroutine(failing(), "own");
    // Waits on another routine, whose failure ends this one as well.
    CoroutineMgr::StartCoroutine(Count(&m_Notes, 'a', failing()), "nested");
    CoroutineMgr::DelayCall(0.01f, &Fail);
    Step(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(_, _, HasSubstr("DelayCallImp: boom:")));
    for (const char* name : {"early", "own", "nested"})
        EXPECT_FALSE(CoroutineMgr::HasCoroutine(name)) << name;
}

TEST_F(SchedulingTest, UniqueCallsRunEachCallersLastRequestObjectsFirst) {
    StartHost();
    // Runs after the calls keyed by objects, although it was asked for first. The request it makes
    // for its own key waits for the next frame.
    CoroutineMgr::UniqueCall("text", [&] { CoroutineMgr::UniqueCall("text", Note('c')), m_Notes += 'b'; });
    CoroutineMgr::UniqueCall(&m_Frame, &Fail);
    CoroutineMgr::UniqueCall(this, Note('x'));
    CoroutineMgr::UniqueCall(this, Note('a'));
    Step();
    EXPECT_EQ(m_Notes, "ab");
    Step();
    EXPECT_EQ(m_Notes, "abc");
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

TEST_F(SchedulingTest, AdaptersGetUpdatesActionsAndOnlyTheEventsThatTheyWant) {
    struct Kit : SDKBase, IApplicationPause {
        void Update() override { notes += 'u'; }
        void OnApplicationPause(bool isPause) override { notes += isPause ? 'p' : 'r'; }
        std::string notes;
    };
    const auto kit = std::make_shared<Kit>();
    SDKManager::Register(kit);
    SceneObject::Create()->AddComponent<SDKBehaviour>();
    // The thread is joined before Step, so the action is already queued when the frame runs Update
    // and then the action.
    std::jthread([&] {
        SDKManager::Enqueue({[&](const std::any& data) { kit->notes += std::any_cast<char>(data); }, 'a'});
    }).join();
    Step();
    Application::FocusChanged().Raise(false);
    Application::PauseChanged().Raise(true);
    EXPECT_EQ(kit->notes, "uap");
}

} // namespace
