#pragma once

#include "base/reflection/Type.h"
#include "engine/core/Log.h"

#include <span>
#include <string>

namespace Engine {

/// The commands of the in-game console, each a method called by name with arguments given as text.
///
///     ConsoleCommands::RegisterStaticCommand("spawn", "Spawns n enemies", "Spawn", TypeOf<Cheats>());
///     ConsoleCommands::RunLine("spawn 3");
///
/// A command is known by its name, and registering a name again replaces the earlier command. An instance
/// command keeps its target alive. Each argument is read as the parameter's type wants it; trailing
/// parameters with defaults may be left out. Main thread only.
class ConsoleCommands {
public:
    /// What running a line came to: whether the command ran, and the line that tells the one who typed it
    /// why not, or what the command answered. The same line has gone to the log.
    struct Outcome {
        bool ran = false;
        LogLevel level = LogLevel::Log;
        /// Empty when there is nothing to tell.
        std::string text;

        explicit operator bool() const { return ran; }
    };

    /// Throws `MissingMemberError` when the target's type has no such method.
    static void RegisterInstanceCommand(std::string name, std::string description,
                                        std::string_view methodName, const Base::Value& target);
    /// Throws `MissingMemberError` when the type has no such static method: an instance method needs a
    /// target.
    static void RegisterStaticCommand(std::string name, std::string description, std::string_view methodName,
                                      const Base::Type& owner);

    static bool Contains(std::string_view name);
    /// Empty for an unknown command.
    static std::string Description(std::string_view name);

    /// Runs the command named by the first word with the others as its arguments. An unknown command, a
    /// wrong number of arguments, an argument that cannot be read and a command that throws each write a line
    /// to the log and give it back in an outcome that did not run. A text that the command returns is logged
    /// and given back too. A silenced log leaves the caller to show the line.
    static Outcome Run(std::span<const std::string> words);
    /// The line cut at each blank.
    static Outcome RunLine(std::string_view line);
};

} // namespace Engine
