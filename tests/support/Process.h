#pragma once

#include <sys/resource.h>

#include <string>

namespace Testing {

struct CommandResult {
    int exitCode = 0;   ///< 128 plus the signal's number when a signal ended it.
    std::string output; ///< Standard output and standard error together.
};

/// A status from `waitpid` as a shell gives it: the exit code, or 128 plus the number of the signal that
/// ended the process.
int ExitCode(int waitStatus);

/// Runs a shell command to its end, for checks by an independent tool.
CommandResult RunCommand(const std::string& command);

/// Moves a limit of this process as far towards `soft` as its hard limit lets it, until it goes.
class ScopedLimit {
public:
    ScopedLimit(int resource, rlim_t soft);
    ~ScopedLimit();
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;

private:
    const int m_Resource;
    rlimit m_Old{};
};

} // namespace Testing
