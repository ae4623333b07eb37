#pragma once

#include "engine/core/JavaBridge.h"

namespace Engine {

/// Android's vibrator service, fetched on first use. Throws when the bridge cannot give it. Main thread only.
const JavaObject& VibratorService();

/// The platform's short buzz. Does nothing where there is none; a failure is logged as a warning.
void PlayDefaultVibration();

} // namespace Engine
