/*
 * Compares the sample game's launch, up to a text that it prints, with a complete run of the
 * player on an empty scene. Both start real processes through Child, which owns the process and
 * the reading end of its output. Installing the game and filling its folders happen before the
 * timed loops.
 */
#include "base/io/Descriptor.h"
#include "qor/boot/SampleGame.h"
#include "support/Comparison.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

/// A child process whose standard output is read here; what it logs on standard error is dropped, so that the
/// figures stand alone. It ends with this object at the latest.
class Child {
public:
    // The array points into `command`, which is taken by value and so lives until the spawn is
    // over.
    explicit Child(std::vector<std::string> command) {
        std::vector<char*> arguments;
        for (std::string& word : command)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);

        int ends[2];
        // Close-on-exec keeps both pipe ends out of the new program; the copy that `dup2` makes on
        // standard output stays open.
        if (pipe2(ends, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category());
        m_Output = Base::Descriptor(ends[0]);
        // Closes the parent's writing end when the constructor returns. If it stayed open, Prints
        // would wait forever for a child that ended without the text.
        const Base::Descriptor input(ends[1]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Reports failure by its return value, not `errno`, and does not search PATH for the
        // program.
        const int error = posix_spawn(&m_Id, arguments[0], &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::system_error(error, std::generic_category());
    }

    ~Child() {
        // Zero means that the process was already waited for, and `kill` with 0 would signal this
        // process's own group.
        if (m_Id != 0 && kill(m_Id, SIGTERM) == 0)
            Succeeds();
    }

    /// Waits for the text; false when the process ends first.
    bool Prints(std::string_view text) const {
        // Output is gathered, so a text split over two reads is still found.
        std::string output;
        char buffer[512];
        while (output.find(text) == std::string::npos) {
            const ssize_t count = read(m_Output.Number(), buffer, sizeof buffer);
            if (count <= 0)
                return false;
            output.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    /// Waits for the end.
    bool Succeeds() {
        int status = -1;
        // Clearing the id stops the destructor from signalling a number that the system may have
        // reused. If `waitpid` fails, `status` stays -1 and counts as failure.
        waitpid(std::exchange(m_Id, 0), &status, 0);
        return status == 0;
    }

private:
    pid_t m_Id = 0;
    Base::Descriptor m_Output;
};

void LaunchToMain(benchmark::State& state) {
    const Testing::SampleGame game;
    game.Install({{"SampleFrames", "0"}});
    Child(game.Command()).Succeeds(); // The first launch fills the data folder.

    for (auto _ : state) {
        Child player(game.Command());
        const bool hasReachedMain = player.Prints("sample version 1");
        state.PauseTiming();
        // Waits for the exit while the clock is stopped, which leaves the destructor nothing to do
        // once it runs again.
        if (!hasReachedMain || !player.Succeeds()) {
            state.SkipWithError("The sample did not start.");
            break;
        }
        state.ResumeTiming();
    }
}

void RunEmptyScene(benchmark::State& state) {
    const Testing::TemporaryFolder folder;
    folder.Write("player.json", R"({"firstScene": "Empty.scene"})");
    folder.Write("Empty.scene", R"({"objects": []})");
    const std::vector<std::string> command{Testing::BuildPath("bin/qor-player"),
                                           "--headless",
                                           "--unpaced",
                                           "--frames=10",
                                           "--package=" + folder.Path(),
                                           "--data=" + folder / "data"};
    for (auto _ : state) {
        if (!Child(command).Succeeds()) {
            state.SkipWithError("The player failed.");
            break;
        }
    }
}

const Bench::Comparison boot("boot", 1.5, &LaunchToMain, &RunEmptyScene);

} // namespace
