#pragma once

#include "engine/core/JavaBridge.h"

namespace Player {

/// Answers the framework's calls into Android as far as a desktop can. A call that it does not know is logged
/// and gives null. A vibration becomes a line in the log.
///
/// Starting the activity and then exiting replaces the process with a new player that has the same arguments.
/// A lasting failure would do that for ever, so the fourth restart within a minute ends with an error
/// instead.
class DesktopJavaBridge final : public Engine::JavaBridge {
public:
    /// `argv` is the one that `main` was given.
    explicit DesktopJavaBridge(char** argv) : m_Argv(argv) {}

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
    bool m_IsRestartRequested = false;
};

} // namespace Player
