#include "base/Error.h"
#include "base/ScopeExit.h"
#include "engine/core/Waits.h"
#include "support/EngineTest.h"

using namespace Base;
using namespace Engine;
using namespace testing;

namespace {

using TaskTest = Testing::EngineTest;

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
    source.SetResult("ignored");
    EXPECT_EQ(first.Result() + second.Result(), "a1a2");
    EXPECT_EQ(append(source.GetTask(), '3').Result(), "a3");
}

TEST_F(TaskTest, LogsOnlyErrorsThatNobodyTakes) {
    std::stop_source stop;
    FailNextFrame("forgotten").Forget();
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
    std::optional<TaskSource<>> source(std::in_place);
    const Task<> outer = wait(wait(source->GetTask(), &trace), &trace);
    source.reset();
    wait(outer, &trace).Forget();

    EXPECT_EQ(trace, "unwound unwound unwound ");
    EXPECT_FALSE(outer.IsDone());
}

} // namespace
