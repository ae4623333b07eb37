/*
 * Keeps a table from names to reflected methods and calls them with words of text. Registration
 * looks the method up at once, so a wrong method name fails there and not when the command is
 * typed. Run goes through fixed stages: find the command, check the number of arguments, convert
 * them, fill in defaults, invoke. What goes wrong on the way comes back as an Outcome.
 */
#include "engine/console/ConsoleCommands.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/reflection/Conversion.h"
#include "base/text/Text.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <map>

namespace Engine {
namespace {

struct Command {
    std::string description;
    const Base::Method* method = nullptr;
    Base::Value target; // None for a static command.
};

// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, Command, std::less<>>& Commands() {
    static Base::Immortal<std::map<std::string, Command, std::less<>>> commands;
    return *commands;
}

const Base::Method& FindCommandMethod(const Base::Type& type, std::string_view name, bool isStatic) {
    using enum Base::BindingFlags;
    const Base::Method* method =
        type.FindMethod(name, Public | NonPublic | (isStatic ? Static | InheritedStatics : Instance));
    // A generic definition has no concrete parameter types to convert text to, so it is refused
    // like a missing method.
    if (!method || method->isGenericDefinition)
        throw Base::MissingMemberError(fmt::format("{} has no {} method {} to run as a command.",
                                                   type.FullName(), isStatic ? "static" : "instance", name));
    return *method;
}

std::size_t RequiredCount(const Base::Method& method) {
    std::size_t required = method.parameters.size();
    // Counts back from the end: for (a, b = 2, c = 3) it goes from 3 down to 1. A default in front
    // of a parameter without one does not count, since words fill the parameters from the left.
    while (required > 0 && method.parameters[required - 1].defaultValue)
        --required;
    return required;
}

} // namespace

void ConsoleCommands::RegisterInstanceCommand(std::string name, std::string description,
                                              std::string_view methodName, const Base::Value& target) {
    if (!target)
        throw Base::ArgumentNullError("target");
    const Base::Method& method = FindCommandMethod(*target.GetType(), methodName, false);
    Commands().insert_or_assign(std::move(name), Command{std::move(description), &method, target});
}

void ConsoleCommands::RegisterStaticCommand(std::string name, std::string description,
                                            std::string_view methodName, const Base::Type& owner) {
    const Base::Method& method = FindCommandMethod(owner, methodName, true);
    Commands().insert_or_assign(std::move(name), Command{std::move(description), &method, {}});
}

bool ConsoleCommands::Contains(std::string_view name) {
    return Commands().contains(name);
}

std::string ConsoleCommands::Description(std::string_view name) {
    const auto found = Commands().find(name);
    return found == Commands().end() ? std::string() : found->second.description;
}

ConsoleCommands::Outcome ConsoleCommands::Run(std::span<const std::string> words) {
    if (words.empty())
        return {};
    // Logs and returns the same text at the same level, by which ConsoleView recognizes a line
    // that it already has.
    const auto refuse = [](std::string problem) {
        Log::Warning(problem);
        return Outcome{false, LogLevel::Warning, std::move(problem)};
    };
    const auto found = Commands().find(words.front());
    if (found == Commands().end())
        return refuse(fmt::format("There is no console command \"{}\".", words.front()));
    // A copy: the command may register or replace commands, this one too.
    const Command command = found->second;
    const Base::Method& method = *command.method;
    const std::span arguments = words.subspan(1);
    if (arguments.size() < RequiredCount(method) || arguments.size() > method.parameters.size()) {
        const std::size_t required = RequiredCount(method);
        // With one of three parameters required this reads "takes 1 to 3 arguments"; when none is
        // optional, it gives just the one number.
        return refuse(fmt::format("The console command \"{}\" takes {}{} arguments, not {}.", words.front(),
                                  required == method.parameters.size() ? "" : fmt::format("{} to ", required),
                                  method.parameters.size(), arguments.size()));
    }

    // Conversion is finished before the call, so an unreadable last argument means that the method
    // has not run at all.
    std::vector<Base::Value> values;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Base::Parameter& parameter = method.parameters[i];
        try {
            values.push_back(Base::FromText(*parameter.type, arguments[i]));
        } catch (const std::exception& error) {
            return refuse(fmt::format("The console command \"{}\" cannot take \"{}\" as its {}: {}",
                                      words.front(), arguments[i], parameter.name, error.what()));
        }
    }
    // The count was checked above, so each parameter left over here has a default.
    for (std::size_t i = arguments.size(); i < method.parameters.size(); ++i)
        values.push_back(*method.parameters[i].defaultValue);

    try {
        const Base::Value result = method.Invoke(command.target, values);
        // Any other result is dropped, and the outcome is then a success without text.
        if (!result.Is<std::string>())
            return {true};
        std::string text = result.As<std::string>();
        Log::Info(text);
        return {true, LogLevel::Log, std::move(text)};
    } catch (...) {
        // In the words that the log's own listeners get, so that a window fed by both shows it once.
        const Base::ErrorReport report = Base::Describe(std::current_exception());
        Log::Exception();
        return {false, LogLevel::Exception, report.kind + ": " + report.message};
    }
}

ConsoleCommands::Outcome ConsoleCommands::RunLine(std::string_view line) {
    // The words live in a temporary that lasts until Run returns, as the span needs.
    return Run(Base::Split(line, ' '));
}

} // namespace Engine
