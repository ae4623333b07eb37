/*
 * Tests how settings assets and singletons are found, cached and replaced. A settings type is
 * looked up through the installed loader or, without one, in the built-in asset that ShipShop
 * writes, and the result is kept until a reload or its destruction. The singleton tests also load
 * an assembly that uses Shared.h, to see that both sides reach the same objects.
 */
#include "CommonTest.h"
#include "base/io/File.h"
#include "base/reflection/Registration.h"
#include "engine/assemblies/AssemblyLoader.h"
#include "modules/Shared.h"
#include "qor/common/Singleton.h"
#include "qor/common/SingletonComponent.h"
#include "qor/common/pools/StaticPools.h"
#include "qor/common/settings/ProjectSettings.h"
#include "qor/common/settings/SerializedPathAttribute.h"

using namespace Engine;
using namespace Qor;
using namespace Qor::Settings;
using namespace testing;

namespace Game {

struct Shop : QorProjectSetting<Shop> {
    int slots = 0;
};
struct Tuning : SettingsAssetSingleton<Tuning> {};
struct Homeless : SettingsAssetSingleton<Homeless> {};

struct Purse : Singleton<Purse> {
    int coins = 0;
};
struct Music : SingletonComponent<Music> {};

} // namespace Game

namespace {

using namespace Game;

class SettingsTest : public Testing::CommonTest {
protected:
    SettingsTest() {
        // The built-in JSON names its type as Game.Shop, so the type and its field are registered
        // before an asset is read. Homeless gets no path, which its test relies on.
        Base::Assembly& game = Base::Assembly::Define("Game");
        game.Class<Shop, QorProjectSettingBase>("Game.Shop").Constructor<>().Field("slots", &Shop::slots);
        game.Class<Tuning, DataAsset>("Game.Tuning").With<SerializedPathAttribute>("Config\\Tuning.asset");
    }

    void ShipShop() {
        m_Package.Write("built-in/Shop.asset", R"({"type": "Game.Shop", "fields": {"slots": 6}})");
    }
};

TEST_F(SettingsTest, BuiltInFallbackStaysCachedUntilReloadAsksTheLoader) {
    ShipShop();
    const auto builtIn = ProjectSettings::Get<Shop>();
    EXPECT_EQ(builtIn->slots, 6);

    std::vector<std::string> asked;
    const auto bundled = Create<Shop>();
    // Installing a loader leaves the cached asset in place; it is Reload that asks the loader.
    SerializedUtils::SetSerializedLoader([&](const std::string& path) {
        asked.push_back(path);
        return bundled;
    });
    EXPECT_EQ(Shop::Instance(), builtIn);
    EXPECT_EQ(Shop::Reload(), bundled);
    EXPECT_THAT(asked, ElementsAre("Assets/Qor Settings/Resources/Shop.asset"));
    Step();
    EXPECT_FALSE(builtIn);
}

TEST_F(SettingsTest, ReloadInPlayNeverGivesTheDoomedAssetBack) {
    ShipShop();
    Shop::Instance()->slots = 1;
    // Slots 6 instead of 1 shows that the asset was read again. The step then clears away the old
    // one, which the new one must survive.
    const auto reloaded = Shop::Reload();
    Step();
    EXPECT_EQ(reloaded->slots, 6);

    DestroyNow(reloaded);
    EXPECT_EQ(Shop::Instance()->slots, 6);
}

TEST_F(SettingsTest, FailuresAreLoggedAndGiveNothing) {
    // Without a loader the lookup gives null and logs twice. The backslash in the registered path
    // comes out as a slash.
    EXPECT_FALSE(Tuning::Instance());
    EXPECT_THAT(
        TakeErrors(),
        ElementsAre(EndsWith("SerializedLoader == NULL, load serialized file failed: Config/Tuning.asset"),
                    "Load serialized file failed: Config/Tuning.asset"));
    EXPECT_EQ(Homeless::GetSerializedPath(), "");
    EXPECT_THAT(TakeErrors(), ElementsAre("请使用SerializedPathAttribute为类型'Homeless'指定存档路径!"));
}

#pragma clang diagnostic ignored "-Wdeprecated-declarations"
TEST_F(SettingsTest, ConfigReportsAMissingAssetAndReloadsADestroyedOne) {
    EXPECT_FALSE(ProjectSettings::Config<Shop>());
    EXPECT_THAT(TakeErrors(), ElementsAre(_, "ProjectSetting 'Shop' not found."));

    ShipShop();
    // The failed lookup above was not remembered, so the asset shipped since is found. Once
    // destroyed, it is loaded again with a message.
    DestroyNow(ProjectSettings::Config<Shop>());
    EXPECT_EQ(ProjectSettings::Config<Shop>()->slots, 6);
    EXPECT_THAT(TakeMessages(), ElementsAre("ProjectSetting 'Shop' may be destroyed, try to reload."));
}

using SingletonTest = Testing::CommonTest;

TEST_F(SingletonTest, ACleanedInstanceIsReplacedAndStaysValid) {
    Purse& first = Purse::I();
    Purse::Instance().coins = 3;
    // Cleaning just detaches the object: first stays usable with its 3 coins, while I() makes
    // another.
    first.CleanInstance();
    EXPECT_EQ(Purse::I().coins, 0);
    EXPECT_EQ(first.coins, 3);
}

TEST_F(SingletonTest, ALoadedAssemblySharesTheHostsSingletonsAndPools) {
    Scoreboard::I().points = 100;
    const auto pooled = Utility::Pool<Scoreboard>::Get();
    // Released before the load, so that the assembly's Get receives this same object and writes
    // its 5 there. The name CommonUser has ten letters, hence 110 points.
    Utility::Pool<Scoreboard>::Release(pooled);
    AssemblyLoader::Load(Base::ReadAllBytes(Testing::BuildPath("assemblies/CommonUser.dll.bytes")));
    EXPECT_EQ(Scoreboard::I().points, 110);
    EXPECT_EQ(pooled->points, 5);
}

TEST_F(SingletonTest, TheNewestLivingComponentIsTheInstance) {
    EXPECT_FALSE(Music::I());
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("SingletonComponent: Music has not been created")));

    const auto first = Music::GetOrCreateInstance();
    EXPECT_EQ(first->Name(), "Music_Instance");
    EXPECT_EQ(Music::GetOrCreateInstance(), first);

    // A second component logs an error but still takes over as the instance.
    const auto second = SceneObject::Create()->AddComponent<Music>();
    EXPECT_THAT(TakeErrors(), ElementsAre("SingletonComponent: Music has been created!"));
    EXPECT_EQ(Music::I(), second);

    DestroyNow(second->Owner());
    EXPECT_FALSE(Music::HasInstance());
    // With no instance left, a new component goes on the given object, which keeps its own name.
    EXPECT_EQ(Music::GetOrCreateInstance(SceneObject::Create("Radio"))->Name(), "Radio");
}

} // namespace
