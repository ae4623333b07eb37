// The test programs' entry. The engine's state lasts as long as the process, so a case is only sound in a
// process of its own, which is how CTest runs them. Run by hand with more than one case chosen, a program
// therefore starts itself once a case and sums up; a listing, a single named case or one of those children
// runs right here.

#include "support/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* AloneVariable = "QOR_TEST_ALONE";

/// Whether this process should do what it was asked itself. `args` are those of the command line.
bool RunsHere(const std::vector<std::string>& args) {
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool namesOneCase = !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
    const bool asksForHelp = std::ranges::any_of(args, [](const std::string& arg) {
        return arg == "--help" || arg == "-h" || arg == "-?" || arg == "/?" ||
               arg.starts_with("--gtest_help");
    });
    return std::getenv(AloneVariable) || GTEST_FLAG_GET(list_tests) || namesOneCase || asksForHelp;
}

/// Starts this program again with `args` after its name. When `output` is a descriptor, the child's standard
/// output goes there, and ours is closed.
pid_t StartSelf(const char* name, const std::vector<std::string>& args, int output = -1) {
    std::vector<char*> argv{const_cast<char*>(name)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    pid_t child = -1;
    if (const int failure = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ)) {
        std::fprintf(stderr, "Cannot start %s again: %s\n", name, std::strerror(failure));
        child = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (output >= 0)
        close(output);
    return child;
}

/// The child's exit code (`Testing::ExitCode`); 127 when it could not be started or waited for.
int Wait(pid_t child) {
    if (child < 0)
        return 127;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return 127;
    return Testing::ExitCode(status);
}

/// The full names of the cases that the command line chooses, as the program's own listing gives them; none
/// when the listing failed.
std::optional<std::vector<std::string>> ChosenCases(const char* name, std::vector<std::string> args) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return std::nullopt;
    args.emplace_back("--gtest_list_tests");
    const pid_t lister = StartSelf(name, args, pipeEnds[1]);
    std::string listing;
    char buffer[4096];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (count > 0)
            listing.append(buffer, static_cast<std::size_t>(count));
        else if (errno != EINTR)
            break;
    }
    close(pipeEnds[0]);
    if (Wait(lister) != 0)
        return std::nullopt;

    // "Suite." on a line of its own, then "  Case" for each of its cases; either may end in "  # parameter".
    std::vector<std::string> cases;
    std::string suite;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        const bool isCase = line.starts_with("  ");
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        if (isCase)
            cases.push_back(suite + word);
        else
            suite = word;
    }
    return cases;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc); // The initialisation takes its own flags out.
    testing::InitGoogleTest(&argc, argv);
    if (RunsHere(args))
        return RUN_ALL_TESTS();

    setenv(AloneVariable, "1", 1);
    const auto cases = ChosenCases(argv[0], args);
    if (!cases) {
        std::fprintf(stderr, "Cannot list the chosen cases.\n");
        return 1;
    }
    std::vector<std::string> failed;
    for (const std::string& name : *cases) {
        std::vector<std::string> caseArgs = args;
        caseArgs.push_back("--gtest_filter=" + name);
        if (Wait(StartSelf(argv[0], caseArgs)) != 0)
            failed.push_back(name);
    }

    std::printf("\n%zu cases, each in a process of its own: %zu passed, %zu failed.\n", cases->size(),
                cases->size() - failed.size(), failed.size());
    for (const std::string& name : failed)
        std::printf("  FAILED %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
