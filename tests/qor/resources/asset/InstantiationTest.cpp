/*
 * Checks the queue that spreads instantiation over frames and the cache that parks instances for
 * reuse. Requests wait in the queue until Frame runs the update registry, which clones by priority
 * until the time budget is spent and then answers the handler and the awaiter. The cache takes
 * instances back through Unload and hands them out again, so the references to the prefab tell
 * whether a real load took place.
 */
#include "ContentTest.h"
#include "qor/common/scheduling/FrameUpdateRegistry.h"
#include "qor/common/scheduling/TimerManager.h"
#include "qor/resources/asset/InstantiateMgr.h"
#include "qor/resources/asset/ResourceCache.h"
#include "qor/resources/settings/ResourceSettings.h"

using namespace Engine;
using namespace Qor;
using namespace Qor::ResourceManagement;
using namespace testing;

namespace {

const std::string Arrow = "Assets/Arrow.prefab";

class InstantiationTest : public Testing::ContentTest {
protected:
    InstantiationTest() {
        // The prefab must be shipped before Start packs. The queue and the model are set by member
        // initializers, which run before this body.
        Ship(Arrow, R"({"name": "Arrow", "position": [1, 2, 3]})");
        Start();
    }

    static void Queue(float milliseconds) {
        ResourceSettings::Instance()->frameInstantiate = true;
        ResourceSettings::Instance()->instantiateTime = milliseconds;
    }

    static void Frame() {
        FrameUpdateRegistry::Update(FrameSeconds);
        FrameUpdateRegistry::LateUpdate(FrameSeconds);
        Step();
    }

    InstantiateMgr& m_Queue = InstantiateMgr::Instance();
    Handle<SceneObject> m_Model = SceneObject::CreateDormant("Model");
};

TEST_F(InstantiationTest, EachFrameStopsAtTheFirstWholeMillisecondOverTheBudget) {
    // A clone takes 0.9 ms, so the eighth is the first to end at 7 ms or later.
    for (const auto [budget, perFrame] : {std::pair{6.0f, 8}, {0.0f, 2}, {-1.0f, 1}}) {
        // Elapsed time counts in whole milliseconds and must exceed the budget. With 0, one clone
        // gives 0.9, counted as 0, and the second 1.8, counted as 1. With -1, the first clone's 0
        // is already over.
        Queue(budget);
        int made = 0;
        const auto count = [&](const Handle<SceneObject>&) {
            ++made;
            Clock::AdvanceByHand(0.0009);
        };
        for (int i = 0; i < 500; ++i)
            m_Queue.Add(m_Model, count).Forget();
        for (int frame = 0; made < 500; ++frame) {
            // At frame 0 this shows that Add alone makes nothing. The last frame may make fewer,
            // such as 4 of 8 after 496, and the loop ends before comparing it.
            ASSERT_EQ(made, frame * perFrame);
            Frame();
        }
    }
}

TEST_F(InstantiationTest, HigherPrioritiesGoFirstAndUnframedLoadsSkipTheQueue) {
    Queue(-1);
    std::vector<int> order;
    // The extreme values would overflow if priorities were compared by subtraction.
    for (const int priority : {0, INT_MIN, INT_MAX, 5})
        m_Queue.Add(m_Model, [&, priority](auto) { order.push_back(priority); }, true, priority).Forget();
    EXPECT_TRUE(Await(ResourceMgr::LoadSceneObjectAsync(Arrow, false)));
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_THAT(order, ElementsAre(INT_MAX, 5, 0, INT_MIN));
}

TEST_F(InstantiationTest, NoAwaiterHangsOnAThrowingHandlerOrASweptTemplate) {
    Queue(6);
    const auto throwing = m_Queue.Add(m_Model, [](auto) { throw Base::Error("The handler broke."); });
    Frame();
    EXPECT_TRUE(Await(throwing));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("The handler broke.")));

    std::vector<Handle<SceneObject>> answers;
    const auto note = [&](const Handle<SceneObject>& instance) { answers.push_back(instance); };
    const auto swept = m_Queue.Add(m_Model, note);
    DestroyNow(m_Model);
    Frame();
    EXPECT_FALSE(Await(swept));
    // This model is already dead when it is added, so the wait must end without a further Frame.
    // Of the two requests made with note, one calls it, with null.
    EXPECT_FALSE(Await(m_Queue.Add(m_Model, note)));
    EXPECT_THAT(answers, ElementsAre(nullptr));
}

TEST_F(InstantiationTest, TheCacheHandsParkedObjectsOutAgainWithoutLoading) {
    TimerManager::Init();
    ResourceCache cache(1);
    const std::array arrows{cache.Load<SceneObject>(Arrow), cache.Load<SceneObject>(Arrow),
                            cache.Load<SceneObject>(Arrow)};
    EXPECT_TRUE(cache.Unload(Arrow, arrows[0]) && cache.Unload(Arrow, arrows[1]));
    EXPECT_FALSE(cache.Unload(Arrow, arrows[2]));
    EXPECT_EQ(arrows[0]->Parent()->Name(), "ResourceCache");
    // Parking moves an object by -100 on each axis, here from (1, 2, 3).
    EXPECT_EQ(arrows[0]->GetTransform().Position(), Vec3(-99, -98, -97));

    Handle<SceneObject> reused;
    cache.LoadAsync<SceneObject>(Arrow, [&](auto arrow) { reused = arrow; });
    EXPECT_FALSE(reused);
    for (int i = 0; i < 4; ++i)
        Frame();
    // The arrow parked last comes back first, and the count stays at 3 because nothing was loaded.
    EXPECT_EQ(reused, arrows[1]);
    EXPECT_EQ(References(Arrow), 3);

    DestroyNow(arrows[0]);
    // The parked arrow was destroyed from outside, so the cache must pass over it and load a new
    // one, the fourth reference. The dead arrow's own reference is given back at the Collect
    // below.
    EXPECT_TRUE(cache.Unload(Arrow, cache.Load<SceneObject>(Arrow)));
    EXPECT_EQ(References(Arrow), 4);
    reused->SetParent(nullptr);
    cache.Destroy();
    Step();
    ResourceMgr::Collect();
    EXPECT_EQ(References(Arrow), 2);
}

TEST_F(InstantiationTest, ALoadMayOutlastItsCache) {
    Handle<SceneObject> arrow;
    // The cache dies at the end of this statement, before the load is done. The callback must
    // still get its arrow, and no reference may be left behind.
    std::make_unique<ResourceCache>(1)->LoadAsync<SceneObject>(Arrow, [&](auto loaded) { arrow = loaded; });
    StepUntil([&] { return static_cast<bool>(arrow); });
    DestroyNow(arrow);
    ResourceMgr::Collect();
    EXPECT_EQ(ResourceMgr::AssetCount(), 0);
}

} // namespace
