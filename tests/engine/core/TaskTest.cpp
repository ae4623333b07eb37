/*
 * Checks tasks from start to result: a task runs at once to its first unfinished await, and goes
 * on when a source, a clock, a pool job or another task finishes. Step moves frames by hand with
 * known times, while Await returns once the given task is done. Errors come out of Result or
 * Await, or go to the log when the task was forgotten.
 */
#include "base/Error.h"
#include "base/ScopeExit.h"
#include "base/reflection/Boxing.h"
#include "engine/core/Waits.h"
#include "support/EngineTest.h"

using namespace Base;
using namespace Engine;
using namespace testing;

namespace {

using TaskTest = Testing::EngineTest;

// The message is taken by value: the coroutine's frame must own it past the first await, when the
// caller's temporary is gone.
Task<> FailNextFrame(std::string message) {
    co_await NextFrame();
    throw InvalidOperationError(message);
}

TEST_F(TaskTest, StartsAtOnceAndSharesOneResultAmongWaiters) {
    TaskSource<std::string> source;
    const auto append = [](Task<std::string> text, char mark) -> Task<std::string> {
        co_return co_await text + mark;
    };
    const auto first = append(source.GetTask(), '1');
    const auto second = append(source.GetTask(), '2');
    EXPECT_THROW(first.Result(), InvalidOperationError);

    source.SetResult("a");
    // The first result stands; a second one is dropped without an error.
    source.SetResult("ignored");
    EXPECT_EQ(first.Result() + second.Result(), "a1a2");
    // The source is already done, so append finishes within the call and needs no Step.
    EXPECT_EQ(append(source.GetTask(), '3').Result(), "a3");
}

TEST_F(TaskTest, ABoxedTaskOfAnyResultCanBeAwaitedWithoutTakingItsResult) {
    const TaskSource<int> number;
    const TaskSource<std::unique_ptr<std::string>> text; // a result that only one waiter can have
    const TaskSource<std::string> failing;
    const Base::Value boxes[] = {Base::Value::Of(number.GetTask()), Base::Value::Of(text.GetTask()),
                                 Base::Value::Of(failing.GetTask())};
    std::vector<Task<>> views;
    // A view gives no result but shares completion and error with the task in the box.
    for (const Base::Value& box : boxes)
        views.push_back(box.View<Task<>>().value());
    for (const Task<>& view : views)
        EXPECT_FALSE(view.IsDone());

    number.SetResult(4);
    text.SetResult(std::make_unique<std::string>("kept"));
    failing.SetError(std::make_exception_ptr(InvalidOperationError("failed")));
    EXPECT_NO_THROW(views[0].Result());
    EXPECT_NO_THROW(views[1].Result());
    EXPECT_THROW(views[2].Result(), InvalidOperationError);
    // Still there to be moved out, though views[1] has been read.
    EXPECT_EQ(*text.GetTask().Result(), "kept");

    const Task<> plain = FailNextFrame("plain");
    EXPECT_THROW(Await(Base::Value::Of(plain).View<Task<>>().value()), InvalidOperationError);
    EXPECT_FALSE(Base::Value::Of(4).View<Task<>>());
    EXPECT_FALSE(Base::Value().View<Task<>>());
}

TEST_F(TaskTest, LogsOnlyErrorsThatNobodyTakes) {
    std::stop_source stop;
    FailNextFrame("forgotten").Forget();
    // Ends with a cancellation, which must not appear among the errors.
    Delay(5, stop.get_token()).Forget();
    stop.request_stop();

    EXPECT_THROW(Await(FailNextFrame("awaited")), InvalidOperationError);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("forgotten")));
}

TEST_F(TaskTest, DelaysFollowTheirOwnClockAndCancelAtTheNextPoll) {
    std::stop_source stop;
    Clock::SetTimeScale(0.5f);
    const auto scaled = Delay(1);
    const auto unscaled = UnscaledDelay(1);
    const auto cancelled = WaitUntil([] { return false; }, stop.get_token());
    stop.request_stop();
    EXPECT_FALSE(cancelled.IsDone());

    // Unscaled, 4 steps of 0.25 make the whole second; at half speed the same second takes 8, so
    // that delay is still open after 4 + 3.
    Step(4, 0.25);
    EXPECT_THROW(cancelled.Result(), CancelledError);
    EXPECT_TRUE(unscaled.IsDone());
    Step(3, 0.25);
    EXPECT_FALSE(scaled.IsDone());
    Step(1, 0.25);
    EXPECT_TRUE(scaled.IsDone());
}

TEST_F(TaskTest, PoolWorkRunsElsewhereAndResumesOnTheMainThread) {
    const auto work = []() -> Task<bool> {
        const auto wasOnMain =
            co_await RunOnPool([] { return std::make_unique<bool>(Application::IsMainThread()); });
        co_return !*wasOnMain && Application::IsMainThread();
    };
    EXPECT_THAT(Await(WhenAll(std::vector{work(), work(), work()})), ElementsAre(true, true, true));
    EXPECT_THROW(Await(RunOnPool([] { throw IoError("disk"); })), IoError);
}

TEST_F(TaskTest, WhenAllOutlastsAFailure) {
    const auto slow = Delay(1);
    // The failure comes in the next frame, but WhenAll throws it only once slow has had its
    // second.
    EXPECT_THROW(Await(WhenAll({FailNextFrame("first"), slow})), InvalidOperationError);
    EXPECT_TRUE(slow.IsDone());
}

TEST_F(TaskTest, AnAbandonedSourceUnwindsItsChainOfWaitersSilently) {
    std::string trace;
    const auto wait = [](Task<> inner, std::string* trace) -> Task<> {
        const ScopeExit unwound([trace] { *trace += "unwound "; });
        co_await inner;
        *trace += "resumed ";
    };
    // An optional, so that the source can go while tasks still wait on it.
    std::optional<TaskSource<>> source(std::in_place);
    const Task<> outer = wait(wait(source->GetTask(), &trace), &trace);
    source.reset();
    wait(outer, &trace).Forget();

    // Two tasks unwind as the source goes, inner and outer; the third awaits a task that can no
    // longer finish and unwinds too. None passes its await, so "resumed" never appears.
    EXPECT_EQ(trace, "unwound unwound unwound ");
    EXPECT_FALSE(outer.IsDone());
}

} // namespace
