#include "support/Process.h"

#include "base/Error.h"

#include <sys/wait.h>

#include <cstdio>

namespace Testing {

CommandResult RunCommand(const std::string& command) {
    FILE* pipe = popen(("exec 2>&1\n" + command).c_str(), "r");
    if (!pipe)
        throw Base::IoError::FromErrno("Cannot run " + command);

    CommandResult result;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, count);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace Testing
