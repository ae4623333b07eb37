/*
 * Pins down when loaded assets and their bundles are given back. The tests pack small files, load
 * them with or without an owner, and then move game time by hand with Step or sweep at once with
 * Collect. A load adds a reference to the handle of its path; the end of an owner or an explicit
 * unload takes it away, and a handle without references goes at a later sweep, followed by its
 * bundle once no load is running.
 */
#include "ContentTest.h"
#include "qor/resources/asset/AssetCollectUtility.h"
#include "support/AllocationCounter.h"

#include <random>

using namespace Engine;
using namespace Qor;
using namespace Qor::ResourceManagement;
using namespace testing;

namespace {

using CollectorTest = Testing::ContentTest;

TEST_F(CollectorTest, ADeadOwnerLetsGoAfterFiveSecondsAndItsBundlesTwoLater) {
    Ship("Assets/Grain.png", Picture());
    Ship("Assets/Wood.material",
         R"({"shader": "Lit", "values": {"_Map": )" + Link("Assets/Grain.png") + "}}");
    Start();
    const auto owner = SceneObject::Create();
    const auto wood = ResourceMgr::Load<Material>(owner, "Assets/Wood.material");
    ResourceMgr::Collect();
    DestroyNow(owner);

    Step(20, 0.25);
    // The five seconds are over after 20 steps of 0.25. These frames pass without game time, so
    // they must not count towards the two seconds that the bundles have left.
    Step(100, 0);
    EXPECT_EQ(References("Assets/Wood.material"), 0);
    // Seven steps make 1.75 seconds, so the material and both bundles must still be there. The
    // eighth reaches 2 seconds and takes them together.
    Step(7, 0.25);
    EXPECT_EQ(ResourceMgr::UnusedAssetCount(), 1);
    EXPECT_TRUE(wood && IsBundleLoaded("Assets/Grain.png"));

    Step(1, 0.25);
    EXPECT_EQ(ResourceMgr::AssetCount(), 0);
    EXPECT_FALSE(wood || IsBundleLoaded("Assets/Wood.material") || IsBundleLoaded("Assets/Grain.png"));
    EXPECT_FALSE(AssetCollectUtility::AssetModified());
}

TEST_F(CollectorTest, EveryKindOfOwnerGivesBackWhatItTook) {
    const std::string path = "Assets/A.txt";
    Ship(path, "a");
    Start();
    const auto object = SceneObject::Create();
    auto plain = std::make_shared<int>();
    for (const AssetOwner& owner : {AssetOwner(object), AssetOwner(object.Get()), AssetOwner(plain),
                                    AssetOwner(ResourceMgr::GetOwner("Shop"))})
        ResourceMgr::LoadAsync<TextAsset>(owner, path, nullptr);
    const auto inactive = SceneObject::Create();
    inactive->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        ResourceMgr::LoadResource<TextAsset>(path);
        ResourceMgr::BindAsset(inactive, path, true);
    }
    EXPECT_THAT(inactive->Children(), SizeIs(1));

    ResourceMgr::UnloadAssets(nullptr);
    ResourceMgr::UnloadAssets(inactive);
    Step(30, 0.25);
    // The 7.5 seconds just passed are more than a dead owner gets, yet nothing may go while the
    // owners live. The six are two of object, which was passed as a handle and as a reference, one
    // of plain, one of "Shop" and two bound to inactive.
    EXPECT_EQ(References(path), 6);

    DestroyNow(inactive);
    EXPECT_EQ(References(path), 4);
    DestroyNow(object);
    // The destruction has already given back both references; asking again must not take two more
    // from the other owners.
    ResourceMgr::UnloadAssets(object);
    EXPECT_EQ(References(path), 2);
    plain.reset();
    // Nothing announces the end of a shared pointer, so its reference goes at the timed sweep: 22
    // steps are 5.5 seconds.
    Step(22, 0.25);
    EXPECT_EQ(References(path), 1);
    ResourceMgr::DestroyOwner("Shop");
    EXPECT_EQ(References(path), 0);
    EXPECT_FALSE(ResourceMgr::GetOwner("Shop", false));

    ResourceMgr::Unload(path);
    EXPECT_EQ(References(path), -1);
    EXPECT_THAT(TakeErrors(), ElementsAre("[Asset] Asset Assets/A.txt ref count less than 0"));
}

TEST_F(CollectorTest, OwnersOfAScenePathFirstAskedForAsAnObjectGiveBackToTheSceneHandle) {
    const std::string path = "Assets/A.scene";
    Ship(path, R"({"objects": [{"name": "InA"}]})");
    Start();
    const auto owner = std::make_shared<int>();
    ResourceMgr::Load<Object>(owner, path);
    Await(ResourceMgr::LoadSceneAsync(path, SceneLoadMode::Additive));
    // The owner's reference moved to the scene handle, where it counts beside that of the scene
    // load. Left on the object handle, it would keep the bundle open after the scene is gone.
    EXPECT_EQ(References(path), 2);

    ResourceMgr::UnloadAssets(owner);
    EXPECT_EQ(References(path), 1);
    Await(ResourceMgr::UnloadSceneAsync(path));
    EXPECT_FALSE(AssetManager::FindAsset(path) || IsBundleLoaded(path));
}

TEST_F(CollectorTest, NoBundleGoesWhileALoadIsRunning) {
    Ship("Assets/Idle.txt", "idle");
    Host("Assets/Slow.txt", "slow");
    Start();
    m_Server.Misbehave(Testing::Quirk::Silent);
    ResourceMgr::LoadText("Assets/Idle.txt");
    const auto slow = ResourceMgr::LoadAsset<TextAsset>("Assets/Slow.txt", nullptr);
    slow->Unload();

    // The idle handle goes, but its bundle stays because the silent server keeps the other load
    // open. The slow handle stays too, although its reference is already given back, until its
    // load has ended.
    ResourceMgr::Collect();
    EXPECT_THAT(ResourceMgr::AllAssets().Keys(), ElementsAre("Assets/Slow.txt"));
    EXPECT_TRUE(IsBundleLoaded("Assets/Idle.txt"));

    m_Server.Release();
    StepUntil([&] { return slow->disposed(); }, 0.25);
    EXPECT_FALSE(IsBundleLoaded("Assets/Idle.txt") || IsBundleLoaded("Assets/Slow.txt"));
}

TEST_F(CollectorTest, FreesExactlyWhatNobodyHoldsThroughRandomUse) {
    std::map<std::string, int> held;
    for (int i = 0; i < 6; ++i) {
        const std::string path = fmt::format("Assets/{}.txt", i);
        Ship(path, path);
        held[path] = 0;
    }
    Start();

    // The fixed seed makes a failing turn repeatable.
    std::mt19937 random(7);
    for (int turn = 0; turn < 1500; ++turn) {
        auto& [path, count] = *std::next(held.begin(), static_cast<int>(random() % held.size()));
        const auto action = random() % 10;
        if (action < 3) {
            ResourceMgr::LoadAsset<TextAsset>(path, nullptr, action != 0);
            ++count;
        } else if (action < 8 && count > 0) {
            ResourceMgr::Unload(path);
            --count;
        } else {
            Step(1, 0.25);
        }
        if (turn % 50 != 0)
            continue;

        // A running load would hold back the bundles, so the loads are finished before the books
        // are compared.
        for (const auto& asset : ResourceMgr::AllAssets().Values())
            asset->WaitForComplete();
        ResourceMgr::Collect();
        for (const auto& [name, expected] : held) {
            const auto asset = AssetManager::FindAsset(name);
            ASSERT_EQ(asset != nullptr, expected > 0) << name << " in turn " << turn;
            ASSERT_EQ(IsBundleLoaded(name), expected > 0);
            if (asset) {
                ASSERT_EQ(asset->references(), expected);
                ASSERT_EQ(asset->asset().As<TextAsset>()->Text(), name);
            }
        }
    }
}

TEST_F(CollectorTest, ASteadyCollectionAllocatesNothing) {
    Ship("Assets/A path too long for a short string.txt", "a");
    Start();
    const auto plain = std::make_shared<int>();
    for (const AssetOwner& owner : {AssetOwner(plain), AssetOwner(SceneObject::Create())})
        ResourceMgr::Load<TextAsset>(owner, "Assets/A path too long for a short string.txt");
    int hookCalls = 0;
    ResourceMgr::OnUpdate().Add([] { FAIL() << "Setting the hook replaces this."; });
    ResourceMgr::SetOnUpdate([&] { ++hookCalls; });

    // The first sweep may still allocate while it sets itself up; the second is measured. The long
    // path makes a copy of the string show up as an allocation.
    ResourceMgr::Collect();
    EXPECT_EQ(Testing::CountAllocations(&ResourceMgr::Collect), 0u);
    EXPECT_EQ(hookCalls, 2);
}

TEST_F(CollectorTest, LosingTheCollectorForgetsTheHandlesWithoutDisposingThem) {
    Ship("Assets/A.txt", "a");
    Start();
    const auto asset = ResourceMgr::LoadAsset<TextAsset>("Assets/A.txt", nullptr, false);
    // The collector lives on the object named "Assets". Destroying it empties the list of handles,
    // and the next Collect creates the object again.
    DestroyNow(SceneObject::Find("Assets"));
    EXPECT_EQ(ResourceMgr::AssetCount(), 0);
    EXPECT_FALSE(asset->disposed());
    ResourceMgr::Collect();
    EXPECT_TRUE(SceneObject::Find("Assets"));
}

} // namespace
