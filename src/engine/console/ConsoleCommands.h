#pragma once

#include "base/reflection/Type.h"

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
    /// to the log, and the answer is then false. A text that the command returns is logged.
    static bool Run(std::span<const std::string> words);
    /// The line cut at each blank.
    static bool RunLine(std::string_view line);
};

} // namespace Engine
