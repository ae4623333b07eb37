/*
 * Runs shell commands with their output captured, and changes a process limit for the length of a
 * scope.
 */
#include "support/Process.h"

#include "base/Error.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

namespace Testing {

int ExitCode(int waitStatus) {
    // A process killed by signal 9 gives 137.
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

CommandResult RunCommand(const std::string& command) {
    // On its own line, the redirect covers all parts of a compound command.
    FILE* pipe = popen(("exec 2>&1\n" + command).c_str(), "r");
    if (!pipe)
        throw Base::IoError::FromErrno("Cannot run " + command);

    CommandResult result;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, count);
    result.exitCode = ExitCode(pclose(pipe));
    return result;
}

ScopedLimit::ScopedLimit(int resource, rlim_t soft) : m_Resource(resource) {
    getrlimit(resource, &m_Old);
    rlimit changed = m_Old;
    // `setrlimit` refuses a soft limit above the hard one.
    changed.rlim_cur = std::min(soft, m_Old.rlim_max);
    EXPECT_EQ(setrlimit(resource, &changed), 0);
}

ScopedLimit::~ScopedLimit() {
    setrlimit(m_Resource, &m_Old);
}

} // namespace Testing
