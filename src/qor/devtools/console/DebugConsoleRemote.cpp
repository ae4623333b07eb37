#include "qor/devtools/console/DebugConsoleRemote.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/crypto/Digest.h"
#include "base/crypto/SecureRandom.h"
#include "base/json/Json.h"
#include "base/net/Socket.h"
#include "base/text/DateTime.h"
#include "base/text/Text.h"
#include "base/text/Unicode.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <thread>

using namespace Base;

namespace DebugConosle {
namespace {

constexpr std::chrono::milliseconds Timeout{2000};

/// One login and, once the tool has proved itself, the session that logs go through. The login's thread
/// and every sender share it, so that its socket closes only when nobody uses it.
struct Login {
    Socket socket;
    EndPoint remote; // Where the tool answered from; set before the login is enabled.
};

/// What a login takes from the main thread.
struct Request {
    std::string ip;
    std::function<void()> onConnectSuccess;
    std::optional<std::string> appName;
    std::optional<std::string> debugInfo;
    std::string deviceInfo;
    std::string challenge;
    std::string secret;
};

struct Remote {
    std::mutex mutex; // Never held while logging: a log handler may send the line here.
    bool enabled = false;
    std::string launchTime;
    std::string deviceInfo;
    std::string logFileUrl;
    std::optional<std::string> appName;
    std::optional<std::string> debugInfo;
    std::shared_ptr<Login> login; // The current one, waiting or enabled. Others may not publish.
};

Remote& State() {
    static Immortal<Remote> state;
    return *state;
}

Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

std::string Message(const std::optional<std::string>& appName, const std::string& deviceInfo,
                    const std::string& launchTime, const std::optional<std::string>& loginStr,
                    const std::optional<std::string>& log, const std::optional<std::string>& debugInfo) {
    return Json(Json::Object{{"appName", TextOrNull(appName)},
                             {"deviceInfo", deviceInfo},
                             {"launchTime", launchTime},
                             {"loginStr", TextOrNull(loginStr)},
                             {"log", TextOrNull(log)},
                             {"debugInfo", TextOrNull(debugInfo)}})
        .ToString();
}

std::string DeviceInfoOf(const Engine::HostFacts& facts) {
    constexpr std::size_t IdLength = 3;
    const std::u16string id = ToUtf16(facts.deviceId);
    return facts.deviceName + "_" +
           FromUtf16(std::u16string_view(id).substr(id.size() - std::min(id.size(), IdLength)));
}

/// Uniform in [0, 2147483646].
std::string Challenge() {
    constexpr std::uint32_t Excluded = 0x7FFF'FFFF;
    for (;;) {
        std::array<std::uint8_t, 4> bytes{};
        FillSecureRandom(bytes);
        const std::uint32_t value = (std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                     std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24) &
                                    Excluded;
        if (value != Excluded)
            return std::to_string(value);
    }
}

bool IsHighSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xD800;
}

bool IsLowSurrogate(char16_t unit) {
    return (unit & 0xFC00) == 0xDC00;
}

std::vector<std::string> Pieces(const std::string& log) {
    const std::u16string units = ToUtf16(log);
    if (units.size() < DebugConsoleRemote::LogSendMTU)
        return {log};
    std::vector<std::string> pieces;
    for (std::size_t begin = 0; begin < units.size();) {
        std::size_t end = std::min(begin + DebugConsoleRemote::LogSendMTU, units.size());
        // Cutting between the halves of a pair would turn both into replacement characters.
        if (end < units.size() && IsHighSurrogate(units[end - 1]) && IsLowSurrogate(units[end]))
            --end;
        pieces.push_back(FromUtf16(std::u16string_view(units).substr(begin, end - begin)));
        begin = end;
    }
    return pieces;
}

bool IsCurrent(const std::shared_ptr<Login>& login) {
    const std::lock_guard lock(State().mutex);
    return State().login == login;
}

void PostFailure(const std::shared_ptr<Login>& login, std::string text) {
    if (IsCurrent(login)) // One that was replaced or uninstalled has nothing to report.
        Engine::FrameLoop::Post([text = std::move(text)] {
            Engine::Log::Info(fmt::format("RemoteDebugConsoleSetup failed\n{0}", text));
        });
}

void PostSuccess(const std::shared_ptr<Login>& login, Request request) {
    Engine::FrameLoop::Post([login, request = std::move(request)] {
        Remote& state = State();
        std::string url;
        {
            const std::lock_guard lock(state.mutex);
            if (state.login != login || !state.enabled)
                return;
            url = fmt::format("http://{0}:{1}/{2}/{3}/{4}.log", request.ip, DebugConsoleRemote::LogBrowsePort,
                              request.appName.value_or(""), state.deviceInfo, state.launchTime);
            state.logFileUrl = url;
        }
        Engine::Log::Info("RemoteDebugConsoleSetup success\n" + url);
        if (request.onConnectSuccess)
            Engine::RunGuarded(request.onConnectSuccess);
    });
}

void LogIn(const std::shared_ptr<Login>& login, Request request) {
    try {
        Remote& state = State();
        const std::string launchTime = DateTime::Now().ToString("yyyy_MM_dd_HH_mm_ss");
        {
            const std::lock_guard lock(state.mutex);
            if (state.login != login)
                return;
            state.launchTime = launchTime;
            state.appName = request.appName;
            state.debugInfo = request.debugInfo;
        }
        // Without it, anyone could compute the answer.
        if (request.secret.empty())
            throw InvalidOperationError(
                fmt::format("The setting {0} is not set.", DebugConsoleRemote::SecretSetting));

        const IpAddress address = IpAddress::Parse(request.ip);
        login->socket.Bind({IpAddress::Any(address.Version()), 0});
        login->socket.SetSendTimeout(Timeout);
        login->socket.SetReceiveTimeout(Timeout);
        const std::string message = Message(request.appName, request.deviceInfo, launchTime,
                                            request.challenge, std::nullopt, request.debugInfo);
        login->socket.SendTo(AsBytes(message), {address, DebugConsoleRemote::ServerPort}).CountOrThrow();

        Bytes answer(64 * 1024);
        EndPoint sender;
        answer.resize(login->socket.ReceiveFrom(answer, sender).CountOrThrow());
        const std::string expected = ToHex(Md5(AsBytes(request.challenge + request.secret)));
        request.secret.clear(); // It has served, and need not travel on.
        if (AsText(answer) != expected)
            return; // Silent, as the tool expects; and the sender is never adopted.
        {
            const std::lock_guard lock(state.mutex);
            if (state.login != login)
                return;
            login->remote = sender;
            state.enabled = true;
        }
        PostSuccess(login, std::move(request));
    } catch (...) {
        PostFailure(login, Describe().FullText());
    }
}

} // namespace

void DebugConsoleRemote::Connect(const std::string& ip, std::function<void()> onConnectSuccess,
                                 std::optional<std::string> appName, std::optional<std::string> debugInfo) {
    if (Enabled())
        return;
    Remote& state = State();
    const std::optional<IpAddress> address = IpAddress::TryParse(ip);
    const auto login = std::make_shared<Login>(Socket::Udp(address ? address->Version() : IpVersion::V4));
    Request request{ip,
                    std::move(onConnectSuccess),
                    std::move(appName),
                    std::move(debugInfo),
                    DeviceInfoOf(Engine::Application::Facts()),
                    Challenge(),
                    Engine::Application::Setting(SecretSetting).value_or("")};
    std::shared_ptr<Login> previous;
    {
        const std::lock_guard lock(state.mutex);
        if (state.enabled) // A login that was waiting has just succeeded.
            return;
        previous = std::exchange(state.login, login);
        state.deviceInfo = request.deviceInfo;
    }
    if (previous)
        previous->socket.Shutdown(); // Its thread wakes and ends.
    Engine::Log::Info("RemoteDebugConsoleSetup start");
    std::thread(LogIn, login, std::move(request)).detach();
}

void DebugConsoleRemote::SendLog(const std::string& log) {
    Remote& state = State();
    std::shared_ptr<Login> login;
    std::optional<std::string> appName, debugInfo;
    std::string deviceInfo, launchTime;
    {
        const std::lock_guard lock(state.mutex);
        if (!state.enabled)
            return;
        login = state.login;
        appName = state.appName;
        debugInfo = state.debugInfo;
        deviceInfo = state.deviceInfo;
        launchTime = state.launchTime;
    }
    for (const std::string& piece : Pieces(log)) {
        const std::string message = Message(appName, deviceInfo, launchTime, std::nullopt, piece, debugInfo);
        (void)login->socket.SendTo(AsBytes(message), login->remote); // Datagrams are fire-and-forget.
    }
}

void DebugConsoleRemote::Uninstall() {
    Remote& state = State();
    std::shared_ptr<Login> login;
    {
        const std::lock_guard lock(state.mutex);
        login = std::move(state.login);
        state.enabled = false;
    }
    if (login)
        login->socket.Shutdown(); // It closes once the last sender lets go.
}

bool DebugConsoleRemote::Enabled() {
    const std::lock_guard lock(State().mutex);
    return State().enabled;
}

std::string DebugConsoleRemote::LaunchTime() {
    const std::lock_guard lock(State().mutex);
    return State().launchTime;
}

std::string DebugConsoleRemote::DeviceInfo() {
    const std::lock_guard lock(State().mutex);
    return State().deviceInfo;
}

std::string DebugConsoleRemote::LogFileUrl() {
    const std::lock_guard lock(State().mutex);
    return State().logFileUrl;
}

std::optional<std::string> DebugConsoleRemote::AppName() {
    const std::lock_guard lock(State().mutex);
    return State().appName;
}

std::optional<std::string> DebugConsoleRemote::DebugInfo() {
    const std::lock_guard lock(State().mutex);
    return State().debugInfo;
}

} // namespace DebugConosle
