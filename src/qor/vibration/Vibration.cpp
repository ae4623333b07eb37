/*
 * Runs a routine that plays the default buzz, waits and repeats until the requested time is up; a
 * new request replaces the running one. Intensity and sharpness reach only the log.
 */
#include "qor/vibration/Vibration.h"

#include "engine/core/Clock.h"
#include "engine/input/Haptics.h"
#include "qor/vibration/Requests.h"

#include <utility>

using namespace Engine;

namespace Vibration::Device {
namespace {

Routine Repeat(float seconds, WaitSeconds pause) {
    // With a pause of 0.5 s, 1.2 s buzzes at about 0, 0.5 and 1 s; a time of zero or less gives no
    // buzz.
    for (const double end = Clock::RealTime() + seconds; Clock::RealTime() < end;) {
        PlayDefaultVibration();
        co_yield pause;
    }
}

} // namespace

void Vibration::Stop() {
    // Clears the handle while taking it, so a second Stop finds null and does nothing.
    if (const auto routine = std::exchange(m_Routine, nullptr))
        routine->Stop();
}

void Vibration::Play(float seconds, float intensity, float sharpness) {
    Stop();
    if (m_EnableLog)
        Requests::LogRequest(seconds, intensity, sharpness);
    m_Routine = StartRoutine(Repeat(seconds, _playbackSeconds));
}

} // namespace Vibration::Device
