#pragma once

namespace Vibration::Device {

/// A way to make the device vibrate. Main thread only.
class IVibration {
public:
    virtual ~IVibration() = default;

    virtual void Stop() = 0;
    virtual void Play(float seconds, float intensity, float sharpness) = 0;
    virtual void SetEnableLog(bool enableLog) = 0;
};

} // namespace Vibration::Device
