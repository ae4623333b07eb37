#pragma once

#include "engine/scene/Component.h"
#include "qor/vibration/IVibration.h"

namespace Vibration::Device {

/// The fallback for any platform: repeats the default buzz for as long as it is asked to vibrate.
class Vibration : public Engine::Component, public IVibration {
public:
    void Stop() override;
    void Play(float seconds, float intensity, float sharpness) override;
    void SetEnableLog(bool enableLog) override { m_EnableLog = enableLog; }

private:
    bool m_EnableLog = false;
    Engine::WaitSeconds _playbackSeconds{0.5};
    std::shared_ptr<Engine::RunningRoutine> m_Routine;
};

} // namespace Vibration::Device
