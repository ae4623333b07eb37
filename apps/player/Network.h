#pragma once

#include "engine/core/Application.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace Player {

/// What the player tells the game and the framework of the device's network, which a desktop cannot know:
/// Wi-Fi, the carrier's mobile data, or none. Transfers go through whatever it says.
///
///     reachability mobile
///
/// is the console command that changes it while the player runs, and answers with the state it is in.
class Network {
public:
    /// The names that the command line and the console take: "wifi", "mobile" and "offline".
    static std::span<const std::pair<std::string_view, Engine::Reachability>> Names();
    static std::optional<Engine::Reachability> Parse(std::string_view name);
    static std::string_view NameOf(Engine::Reachability reachability);

    /// Main thread, before the first scene.
    static void RegisterCommand();
};

} // namespace Player
