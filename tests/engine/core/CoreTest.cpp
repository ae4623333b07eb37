/*
 * Checks handles that outlast their objects, the unloading of unused assets, the log callback,
 * stored preferences and the conversion of angles. Delayed destruction comes with Step, and the
 * preferences file is written before the first call to Preferences, which reads it.
 */
#include "base/Error.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "support/EngineTest.h"
#include "support/Process.h"

using namespace Engine;
using namespace testing;

namespace {

using CoreTest = Testing::EngineTest;

TEST_F(CoreTest, AHandleKeepsItsIdentityButThrowsOnceTheObjectIsDestroyed) {
    const Handle<AssetObject> asset = Create<AssetObject>();
    const std::unordered_set<Handle<Object>> keys{asset};
    // Due after two steps of 0.25, so the asset is still there after the first.
    Destroy(asset, 0.5f);
    Step(1, 0.25);
    ASSERT_TRUE(asset);
    Step(1, 0.25);

    EXPECT_FALSE(asset);
    // Hash and equality must not depend on the object being alive, or sets would lose their keys.
    EXPECT_TRUE(keys.contains(asset));
    EXPECT_THROW(asset->Name(), Base::ObjectDisposedError);
    EXPECT_THROW(Handle<Object>()->Name(), Base::NullReferenceError);
}

TEST_F(CoreTest, UnloadsOnlyAssetsThatNothingRefersTo) {
    const Handle<AssetObject> held = Create<AssetObject>();
    // Its handle is dropped at once, so nothing refers to this one.
    Create<AssetObject>();
    UnloadUnusedAssets();
    EXPECT_THAT(FindObjects<AssetObject>(), ElementsAre(held));
}

TEST_F(CoreTest, TheLogCallbackIsNotRaisedFromInsideItself) {
    // Logging raises the callback, so without a guard this one would call itself without end.
    Log::MessageReceived().Add([](auto&&...) { Log::Error("echo"); });
    Log::Warning("once");
    EXPECT_THAT(TakeMessages(), ElementsAre("once"));
}

TEST_F(CoreTest, PreferencesKeepStoredValuesAndSaveChanges) {
    const std::string file = m_Data.Write("preferences.json", R"({"kept": 3, "dropped": 1})");
    EXPECT_EQ(Preferences::GetInt("kept"), 3);
    EXPECT_EQ(Preferences::GetInt("absent", 9), 9);
    Preferences::Delete("dropped");
    Preferences::SetInt("new", -4);
    Preferences::Save();
    EXPECT_EQ(Testing::RunCommand("cat " + file).output, R"({"kept":3,"new":-4})");
}

TEST_F(CoreTest, DamagedPreferencesAreReportedAndReadAsEmpty) {
    m_Data.Write("preferences.json", R"({"a": 1, "b": )");
    EXPECT_FALSE(Preferences::Has("a"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("preferences.json")));
}

TEST(MathTest, EulerAnglesTurnTheRightWayAndReadBack) {
    EXPECT_LT(glm::distance(FromEuler({0, 90, 0}) * Axis::Forward, Axis::Right), 1e-5f);
    EXPECT_LT(glm::distance(FromEuler({90, 0, 0}) * Axis::Forward, -Axis::Up), 1e-5f);
    EXPECT_LT(glm::distance(LookAlong(-Axis::Up) * Axis::Forward, -Axis::Up), 1e-5f);

    // Angles read back from 0 to 360: -10 becomes 350. At a pitch of 90 or 270 yaw and roll turn
    // about the same axis, so roll is given as 0 and yaw takes it over: 0 + 40 = 40 at 270, 50 -
    // 20 = 30 at 90.
    const std::pair<Vec3, Vec3> cases[] = {{{10, 200, 30}, {10, 200, 30}},
                                           {{-10, 0, -1}, {350, 0, 359}},
                                           {{270, 0, 40}, {270, 40, 0}},
                                           {{90, 50, 20}, {90, 30, 0}}};
    for (const auto& [given, expected] : cases)
        EXPECT_LT(glm::distance(ToEuler(FromEuler(given)), expected), 1e-2f) << given.x;
}

} // namespace
