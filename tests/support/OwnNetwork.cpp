/*
 * Runs the current test a second time inside a new network namespace; the variable set for that
 * child makes `InOwnNetwork` answer true there, which ends the recursion.
 */
#include "support/OwnNetwork.h"

#include "support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Testing {
namespace {

void RunCurrentTestIsolated() {
    // The quote after `sh -c` stays open, so each use adds what it needs and then closes it.
    const std::string isolated =
        "QOR_OWN_NETWORK=1 unshare -rn sh -c 'ip link set lo up && ip route add default dev lo";
    if (const CommandResult probe = RunCommand(isolated + "'"); probe.exitCode != 0)
        GTEST_SKIP() << "No network namespace: " << probe.output;

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = std::filesystem::read_symlink("/proc/self/exe");
    const CommandResult run =
        RunCommand(isolated + " && \"" + program + "\" --gtest_filter=" + test.test_suite_name() + "." +
                   test.name() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

} // namespace

bool InOwnNetwork() {
    if (std::getenv("QOR_OWN_NETWORK"))
        return true;
    RunCurrentTestIsolated();
    return false;
}

} // namespace Testing
