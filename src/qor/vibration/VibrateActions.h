#pragma once

#include "engine/core/Curve.h"
#include "qor/vibration/IVibration.h"

#include <cstdint>

namespace Vibration::Device::Actions {

enum class VibrateActionType : std::int32_t { None = 0, OneShot = 1, Wave = 2 };

/// A vibration as authored data. The two kinds below go straight to Android, whatever `IVibration` they are
/// given, and do nothing elsewhere. Main thread only.
class VibrateAction {
public:
    float Duration = 1; ///< In seconds.

    virtual ~VibrateAction() = default;
    virtual VibrateActionType VibrationType() const { return VibrateActionType::None; }

    /// `vibration` is null before `VibrationManager::Init`.
    virtual void DoAction(IVibration* vibration) = 0;
};

/// One steady buzz; at the device's own strength where that cannot be controlled.
class OneShotVibrateAction : public VibrateAction {
public:
    float Amplitude = 0.5f; ///< 0 to 1.

    VibrateActionType VibrationType() const override { return VibrateActionType::OneShot; }
    void DoAction(IVibration* vibration) override;
};

/// A buzz whose strength follows a curve, in steps. The steps are worked out when it first plays; later
/// changes to its fields have no effect.
class WaveVibrateAction : public VibrateAction {
public:
    static constexpr std::int64_t AndroidTimeSplit = 100; ///< The milliseconds of a step.

    float Amplitude = 0.5f;
    Engine::Curve Curve = Engine::Curve::Constant(0, 1, 1); ///< Read from 0 to 1.

    VibrateActionType VibrationType() const override { return VibrateActionType::Wave; }

    /// Throws `OutOfRangeError` for a duration of more than a day.
    void DoAction(IVibration* vibration) override;

private:
    void GenerateAndroidWaveData();

    std::vector<std::int64_t> m_Timings;
    std::vector<std::int32_t> m_Amplitudes;
};

} // namespace Vibration::Device::Actions
