#pragma once

#include "qor/vibration/VibrateScheme.h"

namespace Vibration::Device {

/// Where a game asks for vibrations. Main thread only.
///
///     VibrationManager::Init(false);
///     VibrationManager::Play(0.2f, 1, 1);
///
/// Before `Init`, `ShowLog`, `Play` and `Stop` do nothing. So do a null scheme and a null action.
class VibrationManager {
public:
    /// Makes the object "Vibration", which outlives scenes. It uses Android's vibrator on every host.
    static void Init(bool showLog);
    static void ShowLog(bool showLog);

    static void Play(float seconds, float intensity, float sharpness);
    static void Stop();
    static void PlayScheme(const Engine::Handle<VibrateScheme>& scheme);
    static void PlayAction(const std::shared_ptr<Actions::VibrateAction>& action);
};

} // namespace Vibration::Device
