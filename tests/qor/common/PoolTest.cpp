/*
 * Exercises the pools through callbacks that count uses and destructions or record what was
 * destroyed. Tests keep their own pointers to released objects, so that they can tell reuse from a
 * new object and see what a release did to it. The static pools are reached through their types,
 * while the others are built inside the test.
 */
#include "CommonTest.h"
#include "qor/common/pools/CachePool.h"
#include "qor/common/pools/KeyedObjectPool.h"
#include "qor/common/pools/SafeStaticPools.h"
#include "qor/common/pools/StaticPools.h"
#include "qor/common/pools/WeakRef.h"
#include "support/AllocationCounter.h"

#include <thread>

using namespace Qor;
using namespace testing;

namespace {

using PoolTest = Testing::CommonTest;

std::shared_ptr<int> NewInt() {
    return std::make_shared<int>();
}

TEST_F(PoolTest, StackPoolReusesLastFirstAndNoticesOnlyARepeatOnTop) {
    Utility::ObjectPool<int> pool([](int& uses) { ++uses; });
    const auto a = pool.Get();
    const auto b = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already released to pool")));
    pool.Release(b);
    // With b on top, a goes in unnoticed although it is already in the stack beneath.
    pool.Release(a);

    // The braced list is evaluated from left to right, so the stack a, b, a comes back in that
    // order. The two further uses bring a's count to 3.
    EXPECT_THAT((std::vector{pool.Get(), pool.Get(), pool.Get()}), ElementsAre(a, b, a));
    EXPECT_EQ(*a, 3);
    EXPECT_EQ(pool.CountAll(), 2);
}

TEST_F(PoolTest, StaticPoolsEmptyCollectionsAndReuseWithoutAllocating) {
    const auto use = [] {
        const auto list = Utility::ListPool<int>::Get();
        const auto shared = SafeCollectionPool<std::vector<int>>::Get();
        EXPECT_TRUE(list->empty() && shared->empty());
        *list = *shared = {1, 2, 3};
        Utility::ListPool<int>::Release(list);
        Utility::ListPool<int>::Release(nullptr);
        SafeCollectionPool<std::vector<int>>::Release(shared);
    };
    // The first call may allocate; the second must find both collections again, emptied but with
    // their storage kept.
    use();
    EXPECT_EQ(Testing::CountAllocations(use), 0u);

    using Maps = Utility::DictionaryPool<int, int>;
    const auto map = Maps::Get();
    map->Set(1, 2);
    Maps::Release(map);
    EXPECT_TRUE(map->empty());

    const auto weak = Utility::Pool<WeakRef>::Get();
    auto owner = NewInt();
    weak->SetTarget(owner);
    Utility::Pool<WeakRef>::Release(weak);
    // A pooled WeakRef keeps its target through the release. It holds it weakly, so the reset
    // below still ends the object.
    EXPECT_EQ(Utility::Pool<WeakRef>::Get()->Target(), owner);
    owner.reset();
    EXPECT_FALSE(weak->IsAlive());
}

TEST_F(PoolTest, KeyedPoolHoldsOneMoreThanItsCapacity) {
    ObjectPool pool(2);
    EXPECT_FALSE(pool.Add("", 1));
    EXPECT_FALSE(pool.Add("a", std::shared_ptr<int>()));
    // With capacity 2 a key takes three objects before it refuses one.
    EXPECT_THAT((std::vector{pool.Add("a", 1), pool.Add("a", 2), pool.Add("a", 3), pool.Add("a", 4)}),
                ElementsAre(true, true, true, false));
    pool.Add("b", 5);
    EXPECT_EQ(std::any_cast<int>(pool.Get("a")), 3);

    std::vector<int> disposed;
    pool.Clear([&](const std::any& obj) { disposed.push_back(std::any_cast<int>(obj)); });
    // After the Get, a holds 1 and 2, which are disposed of from the top down before b's 5.
    EXPECT_THAT(disposed, ElementsAre(2, 1, 5));
    EXPECT_FALSE(pool.Get("a").has_value());
}

TEST_F(PoolTest, SafePoolBoundsItsIdleElementsAndRefusesASecondRelease) {
    EXPECT_THROW(SafeObjectPool<int>(nullptr, {}, {}, {}, true, 0), Base::ArgumentNullError);
    EXPECT_THROW(SafeObjectPool<int>(&NewInt, {}, {}, {}, true, 0), Base::ArgumentError);

    int destroyed = 0;
    SafeObjectPool<int> pool(&NewInt, {}, {}, [&](int&) { ++destroyed; }, true, 2);
    // The list takes three elements out before the loop releases the first. With room for two, the
    // third is destroyed.
    for (const auto& element : {pool.Get(), pool.Get(), pool.Get()})
        pool.Release(element);
    EXPECT_EQ(std::tuple(destroyed, pool.CountAll(), pool.CountActive()), std::tuple(1, 2, 0));

    std::shared_ptr<int> element;
    // One element is out and one idle. Clear destroys the idle one and forgets the other, so its
    // return gives one idle element and an active count of -1.
    const auto pooled = pool.Get(element);
    pool.Clear();
    pooled.Dispose();
    EXPECT_THROW(pooled.Dispose(), Base::InvalidOperationError);
    EXPECT_EQ(std::tuple(destroyed, pool.CountInactive(), pool.CountActive()), std::tuple(2, 1, -1));
}

TEST_F(PoolTest, SafePoolNeverSharesOrDestroysAnElementThatIsOut) {
    using Users = std::atomic<int>;
    // Runs on get and on destruction, while release takes the use off again. An element that is
    // shared, or destroyed while out, is met with a count other than 0.
    const auto claim = [](Users& users) { EXPECT_EQ(users++, 0); };
    SafeObjectPool<Users> pool([] { return std::make_shared<Users>(); }, claim, [](Users& users) { --users; },
                               claim);
    // Declared after the pool, so the threads are joined before the pool is destroyed.
    std::array<std::jthread, 4> threads;
    for (std::jthread& thread : threads)
        thread = std::jthread([&] {
            for (int i = 0; i < 5000; ++i) {
                pool.Release(pool.Get());
                if (i % 16 == 0)
                    pool.Clear();
            }
        });
}

TEST_F(PoolTest, CachePoolEvictsTheLeastRecentlyReleasedCategory) {
    std::vector<int> destroyed;
    // Room for two categories of one object each. Object 3 finds a full but still makes a the more
    // recent one, 99 is turned away by the check without taking a category, and c then evicts b
    // with its 2.
    CachePool<int, int> pool(
        2, 1, [](int data) { return -data; }, [&](int ob) { destroyed.push_back(ob); },
        [](int ob) { return ob != 99; });
    pool.Release("a", 1);
    pool.Release("b", 2);
    pool.Release("a", 3);
    pool.Release("z", 99);
    pool.SafeRelease("c", 4);
    EXPECT_THAT(destroyed, ElementsAre(3, 99, 2));
    EXPECT_EQ(pool.Get("a", 7), 1);
    EXPECT_EQ(pool.SafeGet("a", 7), -7);
}

TEST_F(PoolTest, CachePoolNeverKeepsAnObjectWhoseDestructionThrew) {
    CachePool<int, int> pool(5, 5, {}, [](int) { throw Base::Error("stuck"); });
    for (const char* category : {"a", "b"})
        for (const int ob : {1, 2})
            pool.Release(category, ob);
    // RemoveType logs a failure and goes on, so the two objects of b give two errors.
    pool.RemoveType("b");
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(2), Each(StartsWith("typename b, e.msg = stuck"))));
    // ClearAll lets the error out. By then it has taken 2 off a's objects, which leaves 1 for the
    // Get below.
    EXPECT_THROW(pool.ClearAll(), Base::Error);
    EXPECT_EQ(pool.Get("a", 0), 1);
}

} // namespace
