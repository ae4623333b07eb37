#include "qor/devtools/console/ConsoleRemoteDeviceInfo.h"

#include "engine/core/Clock.h"
#include "qor/devtools/console/DebugConsoleRemote.h"
#include "qor/devtools/console/GUIHelper.h"

#include <fmt/format.h>

#include <ctime>

namespace DebugConosle {

void ConsoleRemoteDeviceInfo::OnGUIDrawing() {
    if (!DebugConsoleRemote::Enabled())
        return;
    if (!m_Info)
        m_Info = DebugConsoleRemote::DeviceInfo() + " / " + DebugConsoleRemote::LaunchTime();
    GUIHelper::PrintShadowedText(*m_Info, GUIHelper::RatioRect(0.01f, 0.01f, 0.35f, 0.07f), 16);

    const std::time_t now = std::chrono::system_clock::to_time_t(Engine::Clock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    GUIHelper::PrintShadowedText(
        fmt::format("{:02}时{:02}分{:02}秒", local.tm_hour, local.tm_min, local.tm_sec),
        GUIHelper::RatioRect(0.01f, 0.033f, 0.35f, 0.07f), 16);
}

} // namespace DebugConosle
