/*
 * Answers the platform question from the application's facts and formats the log line shared by
 * the components that log their requests.
 */
#include "qor/vibration/Requests.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Vibration::Device::Requests {

bool IsAndroid() {
    return Engine::Application::Facts().platform == Engine::Platform::Android;
}

void LogRequest(float seconds, float intensity, float sharpness) {
    Engine::Log::Info(
        fmt::format("vibrate seconds:{} intensity:{} sharpness:{}", seconds, intensity, sharpness));
}

} // namespace Vibration::Device::Requests
