/*
 * Runs the boot component inside the test engine and checks a good launch, the recovery from a
 * failed one and the preferences that steer it. A test packs the sample with Install, changes
 * facts, preferences or the list of assemblies, and then launches. A failed boot is expected to
 * log its cause, empty both caches and restart the app through Java. A recording bridge stands in
 * for Java, so the restart shows up as a list of calls.
 */
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/assets/BundleCache.h"
#include "engine/core/JavaBridge.h"
#include "engine/core/Preferences.h"
#include "engine/graphics/Module.h"
#include "engine/scene/Scene.h"
#include "qor/boot/Boot.h"
#include "qor/boot/GameBootInfos.h"
#include "qor/boot/GameStateMgr.h"
#include "qor/boot/Module.h"
#include "qor/boot/SampleGame.h"
#include "qor/common/D.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/hotfix/HotUpdateConfig.h"
#include "qor/resources/utility/BundleUtility.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace testing;
using Boot::GameBootInfos;
using BootComponent = Boot::Boot;

namespace {

// Turns each call into a line of text and answers with an object named after its place in the
// list. A later line thus shows whose result it uses: "#2.getComponent" is called on what the
// second call returned.
struct RecordingBridge : JavaBridge {
    JavaObject CurrentActivity() override { return {"activity"}; }
    JavaObject Construct(const std::string& name, const Arguments& arguments) override {
        return Note("new " + name, arguments);
    }
    JavaValue GetStaticField(const std::string&, const std::string& field) override {
        return Note(field, {});
    }
    JavaValue CallStatic(const std::string& name, const std::string& method,
                         const Arguments& arguments) override {
        return Note(name + "." + method, arguments);
    }
    JavaValue Call(const JavaObject& target, const std::string& method, const Arguments& arguments) override {
        return Note(target.className + "." + method, arguments);
    }

    /// The result of the n-th call is named "#n".
    JavaObject Note(std::string call, const Arguments& arguments) {
        for (const JavaValue& argument : arguments) {
            const auto* object = std::get_if<JavaObject>(&argument);
            // An argument must be an object or a 32-bit integer; std::get throws on any other
            // kind.
            call += " " + (object ? object->className : std::to_string(std::get<std::int32_t>(argument)));
        }
        calls.push_back(call);
        // The call is stored before it is counted, so numbering starts at 1.
        return {"#" + std::to_string(calls.size())};
    }

    std::vector<std::string> calls;
};

/// The sample's package with the assembly "Alpha" in it, which logs its steps and fails on cue.
class BootTest : public Testing::EngineTest {
protected:
    BootTest() {
        RegisterGraphicsModule();
        Boot::RegisterModule();
        JavaBridge::Install(m_Java);
        Application::BeforeFirstScene().Raise();
        // This has to precede Install, since a replacement only reaches what is packed after it.
        m_Game.Replace("Assets/Domain/Alpha.dll.bytes",
                       Base::AsText(Base::ReadAllBytes(Testing::BuildPath("assemblies/Alpha.dll.bytes"))));
        m_Game.Replace("Assets/Domain/Alpha.dll.pdb.bytes", "\n");
        Qor::HotUpdateConfig::Instance()->HotupdateDllNames = {"Alpha"};
    }

    ~BootTest() override { Application::Shutdown(); }

    // Packs the sample and tells the running engine where it lies and which key to check it with.
    // The public key is read back from player.json because each SampleGame generates its own pair.
    void Install() {
        m_Game.Install();
        HostFacts& facts = Application::Facts();
        facts.streamingAssetsPath = m_Game.Package() + "/streaming-assets";
        const Base::Json player = Base::Json::Parse(Base::ReadAllText(m_Game.Package() + "/player.json"));
        facts.settings["HotUpdatePublicKey"] = player.At("settings").At("HotUpdatePublicKey").AsString();
    }

    static Handle<BootComponent> Launch() {
        // Adding the component only begins the boot, so the engine is stepped until the component
        // reports that it has awaked.
        const Handle<BootComponent> boot = SceneObject::Create("Boot")->AddComponent<BootComponent>();
        StepUntil([&] { return boot->IsAwaked(); });
        return boot;
    }

    // One file in each of the two caches, so a count of 2 means that both were kept and 0 that
    // both were cleared.
    static std::vector<std::string> CacheFiles() {
        return {BundleCache::Folder() + "/old",
                Qor::ResourceManagement::BundleUtility::ManifestCache() + "/old"};
    }
    static void FillCaches() {
        for (const std::string& file : CacheFiles())
            Base::WriteAtomically(file, "");
    }
    static std::ptrdiff_t FilledCaches() { return std::ranges::count_if(CacheFiles(), Base::FileExists); }

    void ExpectClearAndRestart(const std::string& cause) {
        // The value 2 selects the dev environment, which the log file's name must show as DEV_.
        Preferences::SetInt("EntranceType", 2);
        FillCaches();
        Launch();

        const auto namesTheCause = AllOf(HasSubstr("try caching clear and reboot."), HasSubstr(cause));
        const auto logs = Base::ListFiles(m_Data / "q7/logs");
        // An assertion and not an expectation, because the lines below index the first log.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_THAT(logs[0].path, HasSubstr("/DEV_"));
        EXPECT_THAT(Base::ReadAllText(logs[0].path), namesTheCause);
        // The cause must reach the engine's error log as well as the file.
        EXPECT_THAT(TakeErrors(), Contains(namesTheCause));
        EXPECT_EQ(FilledCaches(), 0);
        // The class is #1, the intent built from it #2, its component #3 and the restart intent
        // #4, which is then started. The exit has to come last, because it ends the process.
        EXPECT_THAT(m_Java->calls,
                    ElementsAre("activity.getClass", "new android.content.Intent activity #1",
                                "#2.getComponent", "android.content.Intent.makeRestartActivityTask #3",
                                "activity.startActivity #4", "java.lang.System.exit 0"));
    }

    Testing::SampleGame m_Game;
    std::shared_ptr<RecordingBridge> m_Java = std::make_shared<RecordingBridge>();
};

TEST_F(BootTest, ASecondLaunchRepeatsEverythingButTheAssemblies) {
    Install();
    // The number is how often "Alpha main" is logged: once in the first launch and not at all in
    // the second, where the assembly is already loaded.
    for (const int mains : {1, 0}) {
        const Handle<BootComponent> boot = Launch();
        EXPECT_THAT(TakeMessages(), Contains("Alpha main").Times(mains));
        EXPECT_EQ(boot->BootLoadingViewOb()->Parent(), boot->Owner());
        EXPECT_TRUE(boot->Owner()->FindChild("CoroutineMgr")->GetComponent<Qor::CoroutineMgr>());
        EXPECT_EQ(boot->Owner()->GetScene(), Scene::Kept());
        // The first boot object has to go before the next launch creates another.
        DestroyNow(boot->Owner());
    }
    EXPECT_FALSE(Application::Facts().screenMaySleep);
    EXPECT_THAT(m_Java->calls, IsEmpty());
}

TEST_F(BootTest, AMissingViewClearsAndRestarts) {
    // Install was not called, so there is no prefab to load.
    ExpectClearAndRestart("BootLoadingView load failed, path = Assets/Q7/Res/Boot/BootLoadingView.prefab");
}

TEST_F(BootTest, AMissingAssemblyClearsAndRestarts) {
    Install();
    // The fixture adds Alpha to the content, and nothing adds an assembly of this name.
    Qor::HotUpdateConfig::Instance()->HotupdateDllNames = {"Absent"};
    ExpectClearAndRestart("Absent.dll.bytes is missing");
}

TEST_F(BootTest, AThrowingConstructorClearsAndRestarts) {
    Install();
    // Alpha fails at the step named here, and the same text returns in the cause.
    Application::Facts().settings["FailAt"] = "Alpha constructed";
    ExpectClearAndRestart("Alpha constructed failed");
}

TEST_F(BootTest, ThePreferenceClearsTheCachesOnlyWhenItIsOne) {
    Install();
    FillCaches();
    // The caches are filled once, before the loop, so the value that clears them must come last. A
    // 1 is also removed from the preferences, so the next launch does not clear again; 0 and 2
    // stay stored.
    for (const auto [value, kept] : {std::pair(0, true), {2, true}, {1, false}}) {
        Preferences::SetInt("ClearResCache", value);
        DestroyNow(Launch()->Owner());
        EXPECT_EQ(FilledCaches(), kept ? 2 : 0) << value;
        EXPECT_EQ(Preferences::Has("ClearResCache"), kept) << value;
    }
}

TEST_F(BootTest, TheLaunchMayOutliveItsComponent) {
    Install();
    // Launch would wait for the whole boot. Here the owner is destroyed as soon as the loading
    // view exists, and the assembly's Main must still run within the next five steps.
    const Handle<BootComponent> boot = SceneObject::Create("Boot")->AddComponent<BootComponent>();
    StepUntil([&] { return static_cast<bool>(boot->BootLoadingViewOb()); });
    DestroyNow(boot->Owner());
    Step(5);
    EXPECT_THAT(TakeMessages(), Contains("Alpha main"));
}

TEST_F(BootTest, TheEnvironmentIsGoldUnlessThePreferenceNamesAnother) {
    // Each row holds the stored number, the resulting environment and its name. Both 0 and the
    // unknown 7 end up as 3, gold.
    for (const auto& [stored, env, text] :
         {std::tuple(0, 3, "gold"), {1, 1, "beta"}, {2, 2, "dev"}, {3, 3, "gold"}, {7, 7, "gold"}}) {
        Preferences::SetInt("EntranceType", stored);
        EXPECT_EQ(static_cast<int>(GameBootInfos::Env()), env);
        EXPECT_EQ(GameBootInfos::EnvString(), text);
    }
}

TEST_F(BootTest, OnlyARealChangeOfStateIsLogged) {
    Qor::D::SetEnableGroup({"Global"});
    Qor::D::SetLog2DebugAlways(true);
    // Three switches leave one message: GS_Boot logs nothing, the first GS_Init logs the change to
    // 2, and its repetition is silent.
    for (const int state : {Boot::GameState::GS_Boot, Boot::GameState::GS_Init, Boot::GameState::GS_Init})
        Boot::GameStateMgr::I().SwitchState(state);
    EXPECT_THAT(TakeMessages(), ElementsAre(EndsWith("GameState Switched to 2")));
}

} // namespace
