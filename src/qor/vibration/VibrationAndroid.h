#pragma once

#include "engine/scene/Component.h"
#include "qor/vibration/IVibration.h"

namespace Vibration::Device {

/// Android's vibrator, through the Java bridge. A call that fails is logged as a warning and skipped. Main
/// thread only.
class VibrationAndroid : public Engine::Component, public IVibration {
public:
    static constexpr int WaveSupposeApiLevel = 26;
    static constexpr const char* MethodNameVibrate = "vibrate";
    static constexpr const char* MethodNameCreateWaveform = "createWaveform";
    static constexpr const char* MethodNameCreateOneShot = "createOneShot";
    static constexpr const char* VibrationEffect = "android.os.VibrationEffect";

    // What `InitVibrateHandles` found out.
    static int AndroidApiLevel;
    static bool SupposeWaveform; ///< Whether there are vibration effects.
    static bool HasAmplitudeControl;
    static int DefaultAmplitude;

    /// Asks the device what it can do. The module runs it before the first scene.
    static void InitVibrateHandles();

    void Stop() override;
    /// Intensity and sharpness are only logged.
    void Play(float seconds, float intensity, float sharpness) override;
    void SetEnableLog(bool enableLog) override { m_EnableLog = enableLog; }

    // These do nothing without `SupposeWaveform`. Amplitudes go up to 255.

    /// An amplitude of -1 is the device's default.
    static void DoVibrateOneShot(std::int64_t milliseconds, int amplitude);
    /// A repeat begins at the second step.
    static void DoVibrateWaveform(const std::vector<std::int64_t>& milliseconds,
                                  const std::vector<std::int32_t>& amplitudes, bool repeat);

private:
    bool m_EnableLog = false;
};

} // namespace Vibration::Device
