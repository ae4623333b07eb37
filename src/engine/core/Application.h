#pragma once

#include "base/Event.h"

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace Engine {

enum class Platform { Android, Ios, Windows, MacOs, Linux };

enum class Reachability : std::int32_t { NotReachable = 0, MobileData = 1, LocalNetwork = 2 };

/// What the host says of the app and the device. The host (the player, or a test) fills it in before the
/// first scene. After that the atomic fields may change at any time, and the screen's on the main thread.
struct HostFacts {
    std::string dataPath;            ///< The installed package.
    std::string streamingAssetsPath; ///< The package's files that the game opens by path.
    std::string persistentDataPath;  ///< Writable, and kept between launches.
    std::string version = "1.0.0";

    Platform platform = Platform::Android;
    bool isMobile = true;
    bool isEditor = false;
    bool isPlaying = true;
    std::string deviceName = "device";
    std::string deviceId = "00000000";
    int apiLevel = 33;
    std::set<std::string> systemFeatures;
    std::atomic<Reachability> reachability = Reachability::LocalNetwork;

    int screenWidth = 1280;
    int screenHeight = 720;
    float screenDpi = 160;
    bool screenMaySleep = true;

    /// Values fixed when the package is built, such as keys and addresses. No download can change them.
    std::map<std::string, std::string, std::less<>> settings;
};

/// The running app: its facts and the events of its life. Events are raised on the main thread.
class Application {
public:
    static HostFacts& Facts();

    /// One of `HostFacts::settings`.
    static std::optional<std::string> Setting(std::string_view name);

    /// Whether this is the thread that the process started with.
    static bool IsMainThread();

    static Base::Event<>& BeforeFirstScene();
    static Base::Event<bool /*hasFocus*/>& FocusChanged();
    static Base::Event<bool /*isPaused*/>& PauseChanged();

    /// The app is about to end; scenes and objects still stand.
    static Base::Event<>& Quitting();

    /// Follows `Quitting`. The engine takes its own parts down here.
    static Base::Event<>& Closing();

    /// Asks the frame loop to end after this frame. Safe on any thread and in a signal handler.
    static void RequestQuit(int exitCode = 0);
    static bool IsQuitRequested();
    static int ExitCode();

    /// For the host, between frames: raises `Quitting` and `Closing`, gives pool jobs a moment to finish and
    /// saves the preferences. Only the first call counts.
    static void Shutdown();
};

} // namespace Engine
