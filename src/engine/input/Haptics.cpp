/*
 * Plays a default vibration on Android through the Java bridge, and keeps the vibrator service
 * once it has been fetched.
 */
#include "engine/input/Haptics.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr std::int64_t DefaultMilliseconds = 400;

JavaObject FetchVibrator() {
    JavaBridge& bridge = JavaBridge::Current();
    const JavaValue service =
        bridge.Call(bridge.CurrentActivity(), "getSystemService", {std::string("vibrator")});
    if (const auto* vibrator = std::get_if<JavaObject>(&service))
        return *vibrator;
    throw Base::NotSupportedError("This device has no vibrator service.");
}

} // namespace

const JavaObject& VibratorService() {
    // When the fetch throws, the static stays uninitialised and the next call tries again.
    static Base::Immortal<JavaObject> vibrator(FetchVibrator());
    return *vibrator;
}

void PlayDefaultVibration() {
    // Comes before any use of the Java bridge, which is needed on Android alone.
    if (Application::Facts().platform != Platform::Android)
        return;
    try {
        JavaBridge::Current().Call(VibratorService(), "vibrate", {DefaultMilliseconds});
    } catch (...) {
        Log::Warning(Base::MessageOf());
    }
}

} // namespace Engine
