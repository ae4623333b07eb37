/*
 * Checks that events stay consistent when handlers change during a raise or from several threads.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Base;

TEST(EventTest, ChangesMadeByAHandlerShowInTheNextRaise) {
    Event<char> event;
    std::string calls;
    // `first` is captured by reference, since it gets its value only after `Add` returns.
    EventToken first = event.Add([&](char mark) {
        event.Remove(first);
        event.Add([&](char) { calls += "c"; });
        calls += mark;
    });
    event.Add([&](char) { calls += "b"; });

    // The first raise gives "ab", the second "bc", and the third finds no handlers.
    event.Raise('a');
    event.RaiseAndClear('a');
    event.Raise('a');
    EXPECT_EQ(calls, "abbc");
}

TEST(EventTest, LosesNoHandlerAcrossThreads) {
    Event<> event;
    std::atomic<int> calls = 0;
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 50; ++j) {
                event.Add([&] { ++calls; });
                event.Remove(event.Add([] {}));
                event.Raise();
            }
        });
    // Joins the threads, so the count restarts with 4 x 50 handlers in place.
    threads.clear();

    calls = 0;
    event.Raise();
    EXPECT_EQ(calls, 200);
}
