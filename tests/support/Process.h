#pragma once

#include <string>

namespace Testing {

struct CommandResult {
    int exitCode = 0;   ///< 128 plus the signal's number when a signal ended it.
    std::string output; ///< Standard output and standard error together.
};

/// Runs a shell command to its end, for checks by an independent tool.
CommandResult RunCommand(const std::string& command);

} // namespace Testing
