#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace DebugConosle {

/// Streams log lines over UDP to a developer's desktop tool, once the tool has proved that it knows the
/// shared text of the package setting "DebugConsoleRemoteSecret".
///
///     DebugConsoleRemote::Connect("192.168.1.20", [] { ShowUrl(DebugConsoleRemote::LogFileUrl()); },
///     "Game");
///     ...
///     DebugConsoleRemote::SendLog(line); // Sent only while `Enabled`.
///
/// `Connect` returns at once and logs in on a thread of its own; its outcome and the success callback reach
/// the main thread through the frame loop. Call `Connect` and `Uninstall` on the main thread; the rest is
/// safe on any.
class DebugConsoleRemote {
public:
    static constexpr std::uint16_t ServerPort = 32979; ///< The tool's UDP port.
    static constexpr int LogBrowsePort = 2018;         ///< The tool's HTTP port.
    static constexpr std::size_t LogSendMTU = 3000;    ///< The largest log piece, in UTF-16 units.

    /// The name of the setting that holds the shared text. Without it every login fails.
    static constexpr const char* SecretSetting = "DebugConsoleRemoteSecret";

    /// Nothing while enabled. A login that still waits is replaced, and can no longer enable anything.
    static void Connect(const std::string& ip, std::function<void()> onConnectSuccess = {},
                        std::optional<std::string> appName = std::nullopt,
                        std::optional<std::string> debugInfo = std::nullopt);

    /// In pieces of at most `LogSendMTU` units that never split a character; nothing unless enabled.
    static void SendLog(const std::string& log);

    /// Closes the client and ends a login that still waits.
    static void Uninstall();

    /// True once the tool has answered the login correctly.
    static bool Enabled();
    static std::string LaunchTime();
    static std::string DeviceInfo();
    static std::string LogFileUrl();
    static std::optional<std::string> AppName();
    static std::optional<std::string> DebugInfo();
};

} // namespace DebugConosle
