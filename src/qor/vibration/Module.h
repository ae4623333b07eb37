#pragma once

namespace Vibration::Device {

/// Call it before the first scene, which is when the device is asked what it can do.
void RegisterModule();

} // namespace Vibration::Device
