/*
 * Turns authored vibrations into calls on VibrationAndroid, guided by what InitVibrateHandles
 * found out about the device. A one-shot falls back on VibrationManager when its strength cannot
 * be controlled; a wave has no fallback and is skipped where waveforms are unsupported. Strengths
 * from 0 to 1 are scaled to Android's range, which ends at 255.
 */
#include "qor/vibration/VibrateActions.h"

#include "base/Error.h"
#include "base/SaturatingCast.h"
#include "qor/vibration/Requests.h"
#include "qor/vibration/VibrationAndroid.h"
#include "qor/vibration/VibrationManager.h"

#include <algorithm>

namespace Vibration::Device::Actions {
namespace {

constexpr int FullAmplitude = 255;

/// Keeps a damaged asset from asking for all the memory.
constexpr std::int64_t LongestWaveMilliseconds = 24 * 60 * 60 * 1000;

} // namespace

void OneShotVibrateAction::DoAction(IVibration*) {
    if (!Requests::IsAndroid())
        return;
    // HasAmplitudeControl is set only where SupposeWaveform is true, so DoVibrateOneShot will not
    // drop this request.
    if (VibrationAndroid::HasAmplitudeControl)
        VibrationAndroid::DoVibrateOneShot(Requests::ToMilliseconds(Duration),
                                           Base::SaturatingCast<int>(Amplitude * FullAmplitude));
    else
        VibrationManager::Play(Duration, Amplitude, 1);
}

void WaveVibrateAction::DoAction(IVibration*) {
    if (!Requests::IsAndroid() || !VibrationAndroid::SupposeWaveform)
        return;
    if (m_Timings.empty())
        GenerateAndroidWaveData();
    VibrationAndroid::DoVibrateWaveform(m_Timings, m_Amplitudes, false);
}

void WaveVibrateAction::GenerateAndroidWaveData() {
    const std::int64_t milliseconds = Requests::ToMilliseconds(Duration);
    // Checked before the rounding below, where adding to a duration saturated at the largest
    // integer would overflow.
    if (milliseconds > LongestWaveMilliseconds)
        throw Base::OutOfRangeError("Duration", "A wave cannot last longer than a day.");
    // Rounds up to whole steps: 250 ms gives (250 + 99) / 100 = 3 steps, so 300 ms. The minimum of
    // 2 keeps the divisor steps - 1 above zero; 50 ms therefore plays for 200 ms.
    const auto steps = static_cast<std::size_t>(
        std::max<std::int64_t>(2, (milliseconds + AndroidTimeSplit - 1) / AndroidTimeSplit));

    m_Timings.assign(steps, AndroidTimeSplit);
    for (std::size_t step = 0; step < steps; ++step) {
        // The first step reads the curve at 0 and the last at 1; 3 steps read it at 0, 0.5 and 1.
        const float height = Curve.Evaluate(static_cast<float>(step) / static_cast<float>(steps - 1));
        // A curve may leave the range 0 to 1: with Amplitude 1, a height of -2 becomes 510 and is
        // then capped at 255.
        const int amplitude = Base::SaturatingCast<int>(std::abs(Amplitude * FullAmplitude * height));
        m_Amplitudes.push_back(std::min(amplitude, FullAmplitude));
    }
}

} // namespace Vibration::Device::Actions
