/*
 * Runs the file appender against a real folder and checks what is left on disk: how lines roll
 * into numbered zip archives, what happens when the folder vanishes or a write fails, and which
 * old files get deleted. Lines go through a queue to a worker that writes them, so a test drains
 * or shuts down before it reads the files.
 */
#include "LogTest.h"
#include "base/io/Path.h"
#include "base/text/Format.h"
#include "base/text/Text.h"
#include "support/Process.h"

#include <csignal>
#include <filesystem>

using namespace Base;
using namespace testing;
using Engine::Application;
using Engine::LogLevel;
using Testing::RunCommand;

namespace {

class LogFileTest : public Testing::LogTest {
protected:
    static void Write(const std::string& text) { LogManager::Append(LogLevel::Log, "LOG", text, ""); }

    std::string OpenFragment() const { return ReadAllText(FilesEndingIn(".log").at(0)); }
};

TEST_F(LogFileTest, LinesFromManyThreadsRollIntoArchivesInOrder) {
    constexpr int Threads = 4, Lines = 1500;
    m_Data.Write("logs/old/leftover.log", "");
    // The queue holds all 4 * 1500 = 6000 lines, so none is refused however far the worker lags.
    // The high file limit keeps the cleanup from deleting archives before they are counted.
    LogManager::Init(
        {{"FragmentSize", 20'000}, {"file.MaxQueueSize", Threads * Lines}, {"MaxFileCount", 1000}}, "file");
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < Threads; ++thread)
        threads.emplace_back([thread] {
            for (int line = 0; line < Lines; ++line)
                Write(Format("{0} {1}", thread, line));
        });
    // Joins the threads, so that all lines are queued before Drain starts to wait.
    threads.clear();
    Drain();
    Application::Shutdown();

    EXPECT_THAT(FilesEndingIn(".log"), IsEmpty());
    EXPECT_THAT(FilesEndingIn("leftover.log.zip"), SizeIs(1));
    // The archive of leftover.log is no fragment of this run and is left out of the count.
    const std::size_t fragments = FilesEndingIn(".zip").size() - 1;
    EXPECT_GT(fragments, 3u);

    std::array<int, Threads> next{};
    for (std::size_t id = 0; id < fragments; ++id) {
        const std::string archive = FilesEndingIn(Format(".{0}.log.zip", id)).at(0);
        EXPECT_THAT(FileName(archive), MatchesRegex("BETA_L_[0-9]{14}\\.[0-9]+\\.log\\.zip"));
        const auto unpacked = RunCommand("unzip -p " + archive + " " + FileStem(archive));
        ASSERT_EQ(unpacked.exitCode, 0);
        for (const std::string& text : Split(unpacked.output, '\n')) {
            int thread = 0, line = 0;
            // The starred fields skip the time without being counted, so 2 means that both numbers
            // were read. The lines of one thread must keep their order, also from one archive to
            // the next, while threads may interleave.
            if (std::sscanf(text.c_str(), "%*2d:%*2d:%*2d.%*3d [LOG] [%d %d]", &thread, &line) == 2)
                ASSERT_EQ(line, next.at(thread)++);
        }
    }
    EXPECT_THAT(next, Each(Lines));
}

TEST_F(LogFileTest, AVanishedFolderGivesOneErrorAndLoggingResumesEvenFromAFullQueue) {
    LogManager::AppenderEnable("file", true);
    Drain();
    DeleteFolder(m_Folder);
    for (int line = 0; line < 300; ++line) {
        Write(Format("line {0}", line));
        Drain();
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No such file")));

    CreateFolders(m_Folder);
    Write("refused, but wakes the worker");
    Drain();
    Write("resumed");
    Drain();
    EXPECT_THAT(OpenFragment(),
                AllOf(HasSubstr("[line 198]"), Not(HasSubstr("[line 199]")), EndsWith("[resumed] ")));
}

TEST_F(LogFileTest, NoLineIsWrittenIntoAFragmentThatVanishedWithItsFolder) {
    LogManager::AppenderEnable("file", true);
    Write("opens the fragment");
    Drain();
    DeleteFolder(m_Folder);
    Write("waits");
    Drain();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No such file")));

    CreateFolders(m_Folder);
    Write("resumed");
    Drain();
    EXPECT_THAT(OpenFragment(), AllOf(HasSubstr("[waits]"), EndsWith("[resumed] ")));
}

TEST_F(LogFileTest, AFullDiskGivesOneErrorAndLosesNoFinishedFile) {
    LogManager::AppenderEnable("file", true);
    Write("written");
    Drain();

    // Otherwise a write past the limit would raise SIGXFSZ and end the process instead of failing
    // with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    {
        // The file is already longer than 10 bytes, so nothing more fits. Shutdown runs under the
        // limit too, where no archive can replace the fragment, which must therefore survive.
        const Testing::ScopedLimit full(RLIMIT_FSIZE, 10);
        for (int line = 0; line < 5; ++line) {
            Write("lost");
            Drain();
        }
        Application::Shutdown();
    }

    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("File too large")));
    EXPECT_THAT(FilesEndingIn(""), SizeIs(1));
    EXPECT_THAT(OpenFragment(), EndsWith("[written] "));
}

TEST_F(LogFileTest, CleansUpTheTenOldestFilesAboveTheLimit) {
    const auto now = std::filesystem::file_time_type::clock::now();
    for (int age = 1; age <= 200; ++age)
        std::filesystem::last_write_time(m_Data.Write(Format("logs/{0:D3}.old", age), ""),
                                         now - std::chrono::hours(age));
    LogManager::AppenderEnable("file", true);
    Write("one more file");
    Drain();
    Application::Shutdown();

    EXPECT_THAT(FilesEndingIn(".old"), SizeIs(190));
    // The number is the age in hours, so the ten oldest files, 191 to 200, are the ones that went.
    EXPECT_THAT(FilesEndingIn(".old").back(), EndsWith("190.old"));
}

TEST_F(LogFileTest, RefusesToTakeTheWorkingFolder) {
    LogManager::Init({{"LogPath", ""}}, "file");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("The log folder is not set")));
}

} // namespace
