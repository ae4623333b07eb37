/*
 * Tests how values travel from a subject or a cold stream to its subscribers, and how
 * subscriptions end, alone or grouped in a set. Handlers record what they receive, so the tests
 * can check order and count, including when a handler changes the subject or set that is calling
 * it.
 */
#include "base/streams/CompositeDisposable.h"
#include "base/streams/Subject.h"

#include <gmock/gmock.h>

using namespace Base;
using testing::ElementsAre;

TEST(StreamsTest, SubjectDeliversToEachPresentObserverOnce) {
    Subject<int> subject;
    std::vector<std::string> got;
    Subscription first = subject.AsStream().Subscribe([&](int v) { got.push_back(fmt::format("a{}", v)); });
    // The returned subscription is discarded, yet "b" goes on receiving: only Dispose ends it, not
    // destruction.
    subject.AsStream().Subscribe([&](int v) { got.push_back(fmt::format("b{}", v)); });
    subject.OnNext(1);
    first.Dispose();
    first.Dispose();
    subject.OnNext(2);
    EXPECT_THAT(got, ElementsAre("a1", "b1", "b2"));
}

TEST(StreamsTest, ObserversMayChangeTheSubjectWhileItDelivers) {
    Subject<int> subject;
    std::vector<std::string> got;
    Subscription self, later, added;
    // During the first value this handler removes itself and the next observer, which is then
    // skipped although it was present when delivery began. The observer added here must wait for
    // the second value, hence "self1" and then "added2".
    self = subject.AsStream().Subscribe([&](int v) {
        got.push_back(fmt::format("self{}", v));
        self.Dispose(); // its own handler must survive this
        later.Dispose();
        added = subject.AsStream().Subscribe([&](int w) { got.push_back(fmt::format("added{}", w)); });
    });
    later = subject.AsStream().Subscribe([&](int v) { got.push_back(fmt::format("later{}", v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_THAT(got, ElementsAre("self1", "added2"));
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(StreamsTest, ADisposedSubjectIsInertAndItsStreamsOutliveIt) {
    Stream<int> stream;
    Subscription kept;
    int count = 0;
    {
        Subject<int> subject;
        stream = subject.AsStream();
        kept = stream.Subscribe([&](int) { ++count; });
        subject.Dispose();
        subject.OnNext(1);
        EXPECT_TRUE(stream.Subscribe([&](int) { ++count; }).IsDisposed());
    }
    // The subject is already destroyed, so ending the subscription must not reach into it.
    kept.Dispose();
    EXPECT_TRUE(stream.Subscribe([&](int) { ++count; }).IsDisposed());
    EXPECT_EQ(count, 0);
}

TEST(StreamsTest, AColdStreamAttachesOnceForEverySubscription) {
    int attached = 0, detached = 0;
    // The function runs anew for each Subscribe. It sends its value while attaching, so the
    // handler is called before Subscribe returns.
    Stream<Unit> stream([&](Stream<Unit>::Observer observer) {
        ++attached;
        observer(Unit{});
        return Subscription([&] { ++detached; });
    });
    EXPECT_EQ(attached, 0);
    int seen = 0;
    Subscription a = stream.Subscribe([&](Unit) { ++seen; });
    Subscription b = stream.Subscribe([&](Unit) { ++seen; });
    EXPECT_EQ(attached, 2);
    EXPECT_EQ(seen, 2);
    a.Dispose();
    // A second Dispose must not run the detach action again.
    a.Dispose();
    EXPECT_EQ(detached, 1);
    // A default stream has no source to attach to and hands out a subscription that has already
    // ended.
    EXPECT_TRUE(Stream<Unit>().Subscribe([](Unit) {}).IsDisposed());
}

TEST(StreamsTest, ClearingASetKeepsItUsableButDisposingItEndsLaterAdditions) {
    Subject<int> subject;
    int count = 0;
    CompositeDisposable set;
    set.Add(subject.AsStream().Subscribe([&](int) { ++count; }));
    set.Clear();
    subject.OnNext(1);
    set.Add(subject.AsStream().Subscribe([&](int) { ++count; }));
    subject.OnNext(2);
    EXPECT_EQ(count, 1);

    set.Dispose();
    // A disposed set ends whatever is added to it at once, so the third value reaches nobody.
    set.Add(subject.AsStream().Subscribe([&](int) { ++count; }));
    subject.OnNext(3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST(StreamsTest, ASubscriptionMayClearItsOwnSetWhileEnding) {
    CompositeDisposable set;
    int ended = 0;
    // The action clears the set that is ending it and then adds a successor. The nested Clear must
    // not end it twice, and the outer Clear must leave the successor alone: one end and one member
    // remain, until Dispose makes it two ends.
    set.Add(Subscription([&] {
        ++ended;
        set.Clear();
        set.Add(Subscription([&] { ++ended; }));
    }));
    set.Clear();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(set.Count(), 1u);
    set.Dispose();
    EXPECT_EQ(ended, 2);
}
