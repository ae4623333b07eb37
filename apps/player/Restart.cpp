/*
 * Swaps the running process for a new one through `execve`. Memory does not survive that, so the
 * times of recent restarts travel in an environment variable, which ExtendHistory checks and
 * extends before Restart builds the new environment and arguments.
 */
#include "Restart.h"

#include "base/Error.h"
#include "base/text/Parse.h"
#include "base/text/Text.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

using namespace Base;

namespace Player {
namespace {

/// Each player hands the next the times of the recent restarts, in seconds of the system's monotonic clock.
constexpr std::string_view HistoryVariable = "QOR_RESTARTS=";
constexpr std::size_t MaxRestarts = 3;
constexpr std::int64_t WindowSeconds = 60;

// With "100,130,155" at second 165, the limit is 105: 100 goes, and the result is "130,155,165".
// At second 158 all three stay, and it throws.
std::string ExtendHistory(std::string_view history) {
    using namespace std::chrono;
    const std::int64_t now = duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();

    std::vector<std::string> times = Split(history, ',');
    std::erase_if(times, [&](const std::string& text) {
        const auto time = ParseNumber<std::int64_t>(text);
        return !time || *time < now - WindowSeconds;
    });
    if (times.size() >= MaxRestarts)
        throw InvalidOperationError(
            "The game has restarted three times within a minute and asks for another; "
            "giving up. Its log tells why.");
    times.push_back(std::to_string(now));
    return Join(times, ",");
}

} // namespace

void Restart(char** argv, const std::vector<std::string>& extra) {
    std::vector<char*> environment;
    std::string_view history;
    // The inherited history is left out of the copy, so the new environment has a single entry for
    // it.
    for (char** entry = environ; *entry; ++entry) {
        if (const std::string_view text = *entry; text.starts_with(HistoryVariable))
            history = text.substr(HistoryVariable.size());
        else
            environment.push_back(*entry);
    }
    std::string extended = std::string(HistoryVariable) + ExtendHistory(history);
    environment.insert(environment.end(), {extended.data(), nullptr});

    // `execve` wants mutable strings, hence the copy. The array points into it, so `added` must
    // not change afterwards.
    std::vector<std::string> added = extra;
    std::vector<char*> arguments;
    for (char** argument = argv; argument && *argument; ++argument)
        arguments.push_back(*argument);
    for (std::string& argument : added)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    // Returns only on failure, so the throw needs no condition.
    execve(program.c_str(), arguments.data(), environment.data());
    throw IoError::FromErrno("Cannot restart " + program);
}

} // namespace Player
