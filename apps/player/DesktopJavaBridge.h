#pragma once

#include "engine/core/JavaBridge.h"

#include <functional>
#include <string>
#include <vector>

namespace Player {

/// Answers the framework's calls into Android as far as a desktop can. A call that it does not know is logged
/// and gives null. A vibration becomes a line in the log.
///
/// Starting the activity and then exiting replaces the process with a new player that has the same arguments,
/// followed by those that `RestartArguments` gives. A lasting failure would do that for ever, so the fourth
/// restart within a minute ends with an error instead.
class DesktopJavaBridge final : public Engine::JavaBridge {
public:
    /// Gives the arguments that a restarted player takes after those of this one, so that it starts in the
    /// state that this one is in.
    using RestartArguments = std::function<std::vector<std::string>()>;

    /// `argv` is the one that `main` was given.
    explicit DesktopJavaBridge(char** argv, RestartArguments restartArguments = {})
        : m_Argv(argv), m_RestartArguments(std::move(restartArguments)) {}

    Engine::JavaObject CurrentActivity() override;
    Engine::JavaObject Construct(const std::string& className, const Arguments& arguments) override;
    Engine::JavaValue GetStaticField(const std::string& className, const std::string& field) override;
    Engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                                 const Arguments& arguments) override;
    Engine::JavaValue Call(const Engine::JavaObject& target, const std::string& method,
                           const Arguments& arguments) override;

private:
    [[noreturn]] void Exit(int code) const;

    char** m_Argv;
    RestartArguments m_RestartArguments;
    bool m_IsRestartRequested = false;
};

} // namespace Player
