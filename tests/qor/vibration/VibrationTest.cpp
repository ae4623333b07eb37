/*
 * Drives the vibration module against a fake Java bridge that records what it is asked to do, and
 * compares the recorded calls, in order, with an expected list. The fixture installs the bridge; a
 * test then sets its API level or amplitude support and calls Start, which reports them.
 * Vibrations go in through VibrationManager or VibrationAndroid and come out as the creation of an
 * effect followed by vibrate, or as a single timed vibrate. Taking calls or messages empties them,
 * so an expectation covers what happened since the last one.
 */
#include "base/Error.h"
#include "base/json/Json.h"
#include "engine/core/JavaBridge.h"
#include "engine/scene/StoredObjects.h"
#include "qor/vibration/Module.h"
#include "qor/vibration/Vibration.h"
#include "qor/vibration/VibrationAndroid.h"
#include "qor/vibration/VibrationManager.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Vibration::Device::Actions;
using testing::ElementsAre;
using testing::IsEmpty;
using Vibration::Device::VibrateScheme;
using Vibration::Device::VibrationAndroid;
using Vibration::Device::VibrationManager;

namespace {

using JavaCall = std::pair<std::string, JavaBridge::Arguments>;

// Queries for the activity, the service, constants and amplitude support are answered without
// being recorded, so `calls` holds just effect creations, vibrate and cancel.
struct RecordingBridge : JavaBridge {
    std::int32_t apiLevel = 26;
    bool hasAmplitudeControl = true;
    std::string failingMethod;
    std::vector<JavaCall> calls;

    JavaObject CurrentActivity() override { return {"activity"}; }
    JavaObject Construct(const std::string& className, const Arguments&) override { return {className}; }
    // `at` throws for a constant other than these two. Android's own DEFAULT_AMPLITUDE is -1, so a
    // 77 in a recorded call shows that the value was read through the bridge.
    JavaValue GetStaticField(const std::string& className, const std::string& field) override {
        return std::map<std::string, std::int32_t>{{"android.os.Build$VERSION.SDK_INT", apiLevel},
                                                   {"android.os.VibrationEffect.DEFAULT_AMPLITUDE", 77}}
            .at(className + "." + field);
    }
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         const Arguments& arguments) override {
        EXPECT_EQ(className, "android.os.VibrationEffect");
        calls.emplace_back(method, arguments);
        // Both kinds of effect come back as this same object, so the creation call recorded just
        // before is what tells them apart.
        return JavaObject{"effect"};
    }
    JavaValue Call(const JavaObject& target, const std::string& method, const Arguments& arguments) override {
        // Checked before anything is recorded, so a refused call leaves no entry in `calls`.
        if (method == failingMethod)
            throw Base::Error("refused");
        // The service object takes the requested service name as its class, which is what the
        // check for "vibrator" below relies on.
        if (target.className == "activity" && method == "getSystemService")
            return JavaObject{std::get<std::string>(arguments.at(0))};
        EXPECT_EQ(target.className, "vibrator");
        if (method == "hasAmplitudeControl")
            return hasAmplitudeControl;
        calls.emplace_back(method, arguments);
        return {};
    }
};

JavaCall Timed(std::int64_t milliseconds) {
    return {"vibrate", {milliseconds}};
}

JavaCall OneShot(std::int64_t milliseconds, std::int32_t amplitude) {
    return {"createOneShot", {milliseconds, amplitude}};
}

// A waveform is made of steps of 100 ms, so the number of amplitudes gives its length. To Android
// a repeat index of -1 means playing once.
JavaCall Wave(const std::vector<std::int32_t>& amplitudes, std::int32_t repeat = -1) {
    return {"createWaveform", {std::vector<std::int64_t>(amplitudes.size(), 100), amplitudes, repeat}};
}

const JavaCall Effect{"vibrate", {JavaObject{"effect"}}};

class VibrationTest : public Testing::EngineTest {
protected:
    VibrationTest() {
        Vibration::Device::RegisterModule();
        JavaBridge::Install(m_Bridge);
    }

    // Kept out of the constructor so that a test can change the bridge before its abilities are
    // asked for.
    static void Start() {
        Application::BeforeFirstScene().Raise();
        VibrationManager::Init(false);
    }

    template <class Action>
    static std::shared_ptr<Action> Play(float duration = 1, float amplitude = 0.5f) {
        const auto action = std::make_shared<Action>();
        action->Duration = duration;
        action->Amplitude = amplitude;
        VibrationManager::PlayAction(action);
        return action;
    }

    std::vector<JavaCall> TakeCalls() { return std::exchange(m_Bridge->calls, {}); }

    std::shared_ptr<RecordingBridge> m_Bridge = std::make_shared<RecordingBridge>();
};

TEST_F(VibrationTest, Level26PlaysEffects) {
    Start();
    EXPECT_THAT(TakeMessages(), ElementsAre("当前设备API [26], 波形振幅支持 [True], 振幅控制支持 [True]"));

    Play<OneShotVibrateAction>(0.7f, 1);
    VibrationAndroid::DoVibrateOneShot(5, -1);
    VibrationAndroid::DoVibrateWaveform({100, 100}, {1, 2}, true);
    EXPECT_THAT(TakeCalls(),
                ElementsAre(OneShot(700, 255), Effect, OneShot(5, 77), Effect, Wave({1, 2}, 1), Effect));

    // Duration, amplitude, expected steps and expected level. 1 s makes 10 steps and 0.25 s makes
    // 3, while 0.05 s and a hugely negative duration both get 2. An amplitude of 0.5 becomes 127,
    // which is 127.5 cut down, and NaN becomes 0.
    const std::tuple<float, float, std::size_t, std::int32_t> waves[] = {
        {1, 0.5f, 10, 127}, {0.05f, 0.5f, 2, 127}, {0.25f, -1e30f, 3, 255}, {-1e30f, NAN, 2, 0}};
    for (const auto& [duration, amplitude, steps, level] : waves) {
        const auto action = Play<WaveVibrateAction>(duration, amplitude);
        // The second play still expects the first wave: the steps are fixed when the action is
        // first played, and a later Duration does not change them.
        action->Duration = 9;
        VibrationManager::PlayAction(action);
        const JavaCall wave = Wave(std::vector(steps, level));
        EXPECT_THAT(TakeCalls(), ElementsAre(wave, Effect, wave, Effect)) << duration;
    }
    // 1e30 s would take 1e31 steps. This error reaches the caller, unlike a refusal by the bridge,
    // which is logged.
    EXPECT_THROW(Play<WaveVibrateAction>(1e30f), Base::OutOfRangeError);
}

// A one-shot loses its amplitude and becomes a plain timed vibrate, while a waveform is still sent
// with its levels.
TEST_F(VibrationTest, WithoutAmplitudeControlAOneShotIsTimed) {
    m_Bridge->hasAmplitudeControl = false;
    Start();
    Play<OneShotVibrateAction>(0.7f);
    Play<WaveVibrateAction>(0.2f);
    EXPECT_THAT(TakeCalls(), ElementsAre(Timed(700), Wave({127, 127}), Effect));
}

// The bridge still claims amplitude control here, yet the level alone rules it out. The wave
// action and the direct one-shot leave no call and no log line; the one-shot action is played by
// time.
TEST_F(VibrationTest, Level25HasOnlyTimedVibrations) {
    m_Bridge->apiLevel = 25;
    Start();
    VibrationManager::ShowLog(true);
    Play<WaveVibrateAction>();
    Play<OneShotVibrateAction>(0.25f);
    VibrationAndroid::DoVibrateOneShot(5, 5);
    VibrationManager::Stop();
    EXPECT_THAT(TakeCalls(), ElementsAre(Timed(250), JavaCall("cancel", {})));
    EXPECT_THAT(TakeMessages(), ElementsAre("当前设备API [25], 波形振幅支持 [False], 振幅控制支持 [False]",
                                            "vibrate seconds:0.25 intensity:0.5 sharpness:1"));
}

TEST_F(VibrationTest, AStoredSchemePlaysOnlyItsDefaultAction) {
    Start();
    const auto scheme = Create<VibrateScheme>();
    scheme->AndroidVabration = std::make_shared<OneShotVibrateAction>();
    // AndroidVabration is set but DefaultVabration is not, so nothing plays; a null scheme and a
    // null action are ignored too.
    VibrationManager::PlayScheme(scheme);
    VibrationManager::PlayScheme(nullptr);
    VibrationManager::PlayAction(nullptr);

    // 0.5 s gives 5 steps, which read the straight curve at 0, 0.25, 0.5, 0.75 and 1. Times 255
    // and cut down, that is 0, 63, 127, 191 and 255.
    ReadFields(Base::Json::Parse(R"({"DefaultVabration": {
        "$type": "Vibration.Device.Actions.WaveVibrateAction", "Duration": 0.5, "Amplitude": 1,
        "Curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}})"),
               scheme, {});
    VibrationManager::PlayScheme(scheme);
    EXPECT_THAT(TakeCalls(), ElementsAre(Wave({0, 63, 127, 191, 255}), Effect));
}

TEST_F(VibrationTest, AFailingBridgeIsOnlyLogged) {
    m_Bridge->failingMethod = "hasAmplitudeControl";
    Start();
    // A failed query during start counts as an error and as missing support, whereas a failed
    // vibrate below is an ordinary message.
    EXPECT_THAT(TakeErrors(), ElementsAre("refused"));
    EXPECT_THAT(TakeMessages(), ElementsAre("当前设备API [26], 波形振幅支持 [True], 振幅控制支持 [False]"));

    m_Bridge->failingMethod = "vibrate";
    Play<WaveVibrateAction>();
    VibrationManager::Play(1, 1, 1);
    EXPECT_THAT(TakeMessages(), ElementsAre("refused", "refused"));
}

TEST_F(VibrationTest, NothingHappensBeforeInitOrOffAndroid) {
    VibrationManager::ShowLog(true);
    VibrationManager::Play(1, 1, 1);
    VibrationManager::Stop();

    Application::Facts().platform = Platform::Linux;
    Start();
    Play<OneShotVibrateAction>();
    Play<WaveVibrateAction>();
    EXPECT_THAT(TakeCalls(), IsEmpty());
    EXPECT_THAT(TakeMessages(), IsEmpty());

    JavaBridge::Install(nullptr);
    // After Init, Stop still turns to the bridge on this platform, and a missing one is logged
    // instead of thrown.
    VibrationManager::Stop();
    EXPECT_THAT(TakeMessages(), ElementsAre("This host has no Java bridge."));
}

// The component needs no Start: it works without the manager having been initialised.
TEST_F(VibrationTest, TheFallbackRepeatsUntilItsTimeIsUpOrItIsStopped) {
    const auto fallback = SceneObject::Create()->AddComponent<Vibration::Device::Vibration>();
    fallback->Play(1.25f, 1, 1);
    Step(180);
    EXPECT_EQ(TakeCalls().size(), 3u);

    fallback->Play(10, 1, 1);
    fallback->Play(10, 1, 1);
    // Two plays of 10 s would go on repeating through the next 180 steps; the count of 2 shows
    // that neither does.
    fallback->Stop();
    Step(180);
    EXPECT_EQ(TakeCalls().size(), 2u);
}

} // namespace
