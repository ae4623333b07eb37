/*
 * Drives the Android vibrator through JavaBridge. InitVibrateHandles reads the device's abilities
 * into static fields, and the DoVibrate methods consult them before having PlayEffect build and
 * play an effect object. Play and Stop call the vibrator directly and do not look at those fields.
 * Exceptions from the Java calls, or from a result of the wrong type, end as log entries and do
 * not reach the caller.
 */
#include "qor/vibration/VibrationAndroid.h"

#include "base/Error.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "qor/vibration/Requests.h"

#include <fmt/format.h>

using namespace Engine;

namespace Vibration::Device {
namespace {

template <class T>
T Expect(const JavaValue& value, std::string_view member) {
    // The held type must match exactly, with no conversion: a 64-bit integer fails where a 32-bit
    // one is expected.
    if (const T* held = std::get_if<T>(&value))
        return *held;
    throw Base::InvalidCastError(
        fmt::format("The Java member {} gave no value of the expected type.", member));
}

std::int32_t ReadConstant(const std::string& className, const std::string& field) {
    return Expect<std::int32_t>(JavaBridge::Current().GetStaticField(className, field), field);
}

JavaValue CallVibrator(const std::string& method, const JavaBridge::Arguments& arguments = {}) {
    return JavaBridge::Current().Call(VibratorService(), method, arguments);
}

template <class Calls>
void WarnOnFailure(Calls calls) {
    try {
        calls();
    } catch (...) {
        Log::Warning(Base::MessageOf());
    }
}

void PlayEffect(const std::string& factory, const JavaBridge::Arguments& arguments) {
    // Building the effect and playing it share one guard, so when the factory fails vibrate is not
    // called. Capturing by reference works because the lambda runs before PlayEffect returns.
    WarnOnFailure([&] {
        const JavaValue effect =
            JavaBridge::Current().CallStatic(VibrationAndroid::VibrationEffect, factory, arguments);
        CallVibrator(VibrationAndroid::MethodNameVibrate, {Expect<JavaObject>(effect, factory)});
    });
}

} // namespace

int VibrationAndroid::AndroidApiLevel = 0;
bool VibrationAndroid::SupposeWaveform = false;
bool VibrationAndroid::HasAmplitudeControl = false;
int VibrationAndroid::DefaultAmplitude = 0;

void VibrationAndroid::InitVibrateHandles() {
    if (!Requests::IsAndroid())
        return;
    try {
        AndroidApiLevel = ReadConstant("android.os.Build$VERSION", "SDK_INT");
        SupposeWaveform = AndroidApiLevel >= WaveSupposeApiLevel;
        // Below WaveSupposeApiLevel these are not asked for: DefaultAmplitude stays 0 and
        // HasAmplitudeControl false. When a read throws, the values stored before it remain.
        if (SupposeWaveform) {
            DefaultAmplitude = ReadConstant(VibrationEffect, "DEFAULT_AMPLITUDE");
            HasAmplitudeControl = Expect<bool>(CallVibrator("hasAmplitudeControl"), "hasAmplitudeControl");
        }
    } catch (...) {
        Log::Error(Base::MessageOf());
    }
    const auto text = [](bool value) { return value ? "True" : "False"; };
    // Reports the API level, waveform amplitude support and amplitude control support, after a
    // failed read too.
    Log::Info(fmt::format("当前设备API [{}], 波形振幅支持 [{}], 振幅控制支持 [{}]", AndroidApiLevel,
                          text(SupposeWaveform), text(HasAmplitudeControl)));
}

void VibrationAndroid::Stop() {
    WarnOnFailure([] { CallVibrator("cancel"); });
}

void VibrationAndroid::Play(float seconds, float intensity, float sharpness) {
    if (m_EnableLog)
        Requests::LogRequest(seconds, intensity, sharpness);
    // Only the length reaches the device, as the 64-bit value that Android's vibrate(long) takes.
    WarnOnFailure([&] { CallVibrator(MethodNameVibrate, {Requests::ToMilliseconds(seconds)}); });
}

void VibrationAndroid::DoVibrateOneShot(std::int64_t milliseconds, int amplitude) {
    // An amplitude of -1 asks for the default strength read from the device. Without waveform
    // support the request is dropped, so callers wanting a buzz there must choose another way
    // first, as OneShotVibrateAction does.
    if (SupposeWaveform)
        PlayEffect(MethodNameCreateOneShot, {milliseconds, amplitude == -1 ? DefaultAmplitude : amplitude});
}

void VibrationAndroid::DoVibrateWaveform(const std::vector<std::int64_t>& milliseconds,
                                         const std::vector<std::int32_t>& amplitudes, bool repeat) {
    // The two lists go together, one amplitude per timing. The last argument is the index Android
    // repeats from; -1 plays the steps once.
    if (SupposeWaveform)
        PlayEffect(MethodNameCreateWaveform, {milliseconds, amplitudes, repeat ? 1 : -1});
}

} // namespace Vibration::Device
