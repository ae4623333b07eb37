/*
 * Maps reachability to the words that are typed for it and back, and offers a console command that
 * shows or changes it. One table serves both directions. The command works on the atomic value in
 * Application::Facts, so whatever reads it there sees the change.
 */
#include "Network.h"

#include "base/reflection/Registration.h"
#include "engine/console/ConsoleCommands.h"

#include <fmt/format.h>

#include <array>

using Engine::Reachability;

namespace Player {
namespace {

constexpr std::array<std::pair<std::string_view, Reachability>, 3> NameTable{{
    {"wifi", Reachability::LocalNetwork},
    {"mobile", Reachability::MobileData},
    {"offline", Reachability::NotReachable},
}};

struct NetworkCommands {
    /// A wrong name is answered, not thrown: it is a tester's typing, not a fault of the game.
    static std::string Reachability(std::string name) {
        std::atomic<Engine::Reachability>& reachability = Engine::Application::Facts().reachability;
        // Without a name nothing changes and the current state is given back.
        if (!name.empty()) {
            const auto parsed = Network::Parse(name);
            if (!parsed)
                return fmt::format("The reachability is wifi, mobile or offline, not \"{}\".", name);
            reachability = *parsed;
        }
        return fmt::format("reachability {}", Network::NameOf(reachability));
    }
};

} // namespace

std::span<const std::pair<std::string_view, Reachability>> Network::Names() {
    return NameTable;
}

std::optional<Reachability> Network::Parse(std::string_view name) {
    for (const auto& [known, reachability] : NameTable)
        if (name == known)
            return reachability;
    return std::nullopt;
}

std::string_view Network::NameOf(Reachability reachability) {
    for (const auto& [name, known] : NameTable)
        if (reachability == known)
            return name;
    // A value that is not in the table gets a word that Parse does not accept.
    return "unknown";
}

void Network::RegisterCommand() {
    Base::Assembly::Define("Player")
        .StaticClass<NetworkCommands>("Player.NetworkCommands")
        .StaticMethod("Reachability", &NetworkCommands::Reachability, {{"name", std::string()}});
    // Names the method by its text, so "Reachability" must match the definition above, whose empty
    // default lets the command be typed without a word.
    Engine::ConsoleCommands::RegisterStaticCommand(
        "reachability", "Shows the network that the device reports, or turns it to wifi, mobile or offline",
        "Reachability", Base::TypeOf<NetworkCommands>());
}

} // namespace Player
