/*
 * Checks that vibration calls on the desktop come out as log lines, in the order of the calls.
 */
#include "DesktopJavaBridge.h"
#include "qor/vibration/VibrationAndroid.h"
#include "qor/vibration/VibrationManager.h"
#include "support/EngineTest.h"

using namespace Vibration::Device;

namespace {

using DesktopJavaBridgeTest = Testing::EngineTest;

TEST_F(DesktopJavaBridgeTest, AnswersVibrationsWithLogLines) {
    Engine::JavaBridge::Install(std::make_shared<Player::DesktopJavaBridge>(nullptr));
    VibrationAndroid::InitVibrateHandles();
    VibrationManager::Init(false);
    // Discards what the set-up logged, so that the list below holds only the three calls.
    TakeMessages();

    VibrationManager::Play(0.25f, 1, 1);
    VibrationAndroid::DoVibrateWaveform({100, 100}, {0, 255}, false);
    VibrationManager::Stop();
    // 0.25 seconds become 250 milliseconds. The waveform gives two lines, one for creating the
    // effect and one for playing it, and no repeat shows as -1.
    EXPECT_THAT(TakeMessages(),
                testing::ElementsAre("Vibrator: vibrate(250)",
                                     "Vibrator: createWaveform([100, 100], [0, 255], -1)",
                                     "Vibrator: vibrate(android.os.VibrationEffect)", "Vibrator: cancel()"));
}

} // namespace
