/*
 * Starts the built player without a window on a tiny package and judges it by its exit code and
 * output. The fixture writes the package and composes the command line, to which each test adds
 * its options. The tests cover a plain run, signals, typed console commands and broken packages.
 */
#include "support/Folders.h"
#include "support/Process.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace Testing;

namespace {

class PlayerTest : public Test {
protected:
    PlayerTest() {
        m_Folder.Write("package/player.json", R"({"firstScene": "First.scene"})");
        m_Folder.Write("package/First.scene", R"({"objects": [{"name": "a"}]})");
    }

    // The data folder is only named here, not created; the signal test relies on the player to
    // create it.
    std::string Command(const std::string& options) const {
        return BuildPath("bin/qor-player") + " --headless --package " + m_Folder / "package" + " --data " +
               m_Folder / "data" + " " + options;
    }

    TemporaryFolder m_Folder;
};

TEST_F(PlayerTest, RunsItsFramesAndLogsOnlyWhatTheDeviceCanDo) {
    const CommandResult result = RunCommand(Command("--frames 3"));
    EXPECT_EQ(result.exitCode, 0);
    // Compares the whole output, so one extra line of log fails the test.
    EXPECT_EQ(result.output, "当前设备API [33], 波形振幅支持 [True], 振幅控制支持 [True]\n");
}

TEST_F(PlayerTest, QuitsCleanlyOnASignal) {
    // The data folder appears once the handlers are installed.
    const std::string data = m_Folder / "data";
    // The old data folder is removed first, or the second round would find it at once and send its
    // signal too early. The loop waits up to 3000 x 0.01 = 30 seconds, and the last `wait` hands
    // on the player's exit code.
    for (const std::string signal : {"INT", "TERM"}) {
        const std::string script = "rm -rf " + data + "; " + Command("--frames 3600") +
                                   " & for i in $(seq 3000); do " + "[ -d " + data +
                                   " ] && break; sleep 0.01; done; kill -" + signal + " $!; wait $!";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(RunCommand(script).exitCode, 0) << signal;
        // 3600 frames take 60 seconds at 60 frames a second, so a player that ignored the signal
        // at that rate would exceed the limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(50));
    }
}

TEST_F(PlayerTest, ReportsTheNetworkItIsGivenAndRunsTypedConsoleCommands) {
    // The last line has no end, and one of another system has a carriage return.
    const std::string typed =
        R"(reachability\nreachability wifi\r\n\nreachability sideways\nsideways\nreachability)";
    // `printf` turns the escapes of the raw string into line ends. Six lines give five answers:
    // the blank one gives none, and the final wifi shows that the refused value changed nothing.
    const CommandResult result =
        RunCommand("printf '" + typed + "' | " + Command("--frames 30 --reachability mobile"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_THAT(result.output, HasSubstr("reachability mobile\n"
                                         "reachability wifi\n"
                                         "The reachability is wifi, mobile or offline, not \"sideways\".\n"
                                         "warning: There is no console command \"sideways\".\n"
                                         "reachability wifi\n"));

    // A wrong value on the command line ends the run, whereas a typed one is only reported.
    const CommandResult wrong = RunCommand(Command("--frames 1 --reachability 5g"));
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_THAT(wrong.output, HasSubstr("--reachability"));
}

TEST_F(PlayerTest, NamesTheFileAndTheCauseOfABrokenPackage) {
    const auto expectFailure = [&](const char* message) {
        const CommandResult result = RunCommand(Command("--frames 1"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.output, ContainsRegex(message));
    };
    // Each step breaks something that is needed earlier than the last, so the scene can stay
    // broken while `player.json` is tested.
    m_Folder.Write("package/First.scene", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    expectFailure("First.scene: .*\"Nope\" is unknown");
    m_Folder.Write("package/First.scene", "{");
    expectFailure("First.scene: Malformed JSON");
    m_Folder.Write("package/player.json", "{}");
    expectFailure("player.json: \"firstScene\" is missing");
    std::filesystem::remove_all(m_Folder / "package");
    expectFailure("player.json.*No such file");
}

} // namespace
