/*
 * Polls standard input from a frame handler, collects the bytes until they make whole lines, and
 * runs those through the debug console. One static Reader holds the unfinished text, the handler's
 * token and the log handler that was in place when it was built. Start builds it, so it has to run
 * before the game replaces the log handler: Show compares the two to decide whether to print.
 */
#include "TypedCommands.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "qor/devtools/console/DebugConsoleMain.h"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <memory>

namespace Player {
namespace {

struct Reader {
    std::shared_ptr<Engine::LogHandler> printingLog = Engine::Log::Handler();
    std::string pending;
    Base::EventToken token{};
};

Reader& TheReader() {
    static Reader reader;
    return reader;
}

/// False at the end of the input or on a failure.
bool ReadArrivals(std::string& pending) {
    pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    // The zero timeout returns at once. No input and a failed poll both count as still open, so
    // the next frame tries again.
    if (poll(&input, 1, 0) <= 0)
        return true;
    // A hang-up may come with bytes still unread, so it goes on to `read`, which reports the end
    // with 0.
    if ((input.revents & (POLLIN | POLLHUP)) == 0)
        return false;
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0)
        return false;
    pending.append(buffer, static_cast<std::size_t>(count));
    return true;
}

void Show(const Engine::ConsoleCommands::Outcome& outcome) {
    if (outcome.text.empty() || Engine::Log::Handler() == TheReader().printingLog)
        return;
    if (outcome.level == Engine::LogLevel::Log)
        fmt::print("{}\n", outcome.text);
    else
        fmt::print(stderr, "{}{}\n",
                   outcome.level == Engine::LogLevel::Warning ? "warning: " : "error: ", outcome.text);
    std::fflush(stdout);
}

void RunArrivedLines() {
    Reader& reader = TheReader();
    const bool isOpen = ReadArrivals(reader.pending);
    if (!isOpen && !reader.pending.empty() && !reader.pending.ends_with('\n'))
        reader.pending += '\n'; // the last line needs no end
    for (std::size_t end; (end = reader.pending.find('\n')) != std::string::npos;) {
        // From "a\r\nb" this runs "a" and leaves "b" pending until its line end arrives.
        std::string line = reader.pending.substr(0, end);
        reader.pending.erase(0, end + 1);
        if (line.ends_with('\r'))
            line.pop_back();
        if (!line.empty())
            Show(DebugConosle::DebugConsoleMain::ExecuteCommand(line));
    }
    // Comes after the loop, so the lines of the last read have run before the handler removes
    // itself.
    if (!isOpen)
        Engine::FrameLoop::On(Engine::FramePhase::PostedActions).Remove(std::exchange(reader.token, {}));
}

} // namespace

void TypedCommands::Start() {
    // A player in the background that reads its terminal would be stopped; it gets a failed read instead.
    std::signal(SIGTTIN, SIG_IGN);
    TheReader().token = Engine::FrameLoop::On(Engine::FramePhase::PostedActions).Add(RunArrivedLines);
}

} // namespace Player
