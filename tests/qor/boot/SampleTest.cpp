/*
 * Plays the packed sample in a separate player process and judges it by its output, exit code and
 * log files. The fixture serves the update folder and installs version 1; a test then publishes
 * version 2 and starts the player. One command covers the restarts too, so the digits collected by
 * Versions tell the story of a run: "12" is version 1 followed by its update.
 */
#include "base/io/File.h"
#include "base/text/Text.h"
#include "qor/boot/SampleGame.h"
#include "support/HttpServer.h"
#include "support/Process.h"

#include <gmock/gmock.h>

using namespace testing;
using namespace Testing;

namespace {

/// The real player, which restarts itself, against a real server.
class SampleTest : public Test {
protected:
    SampleTest() {
        // The folder is served before Publish fills it. The server must also be running by the
        // next line, which packs its address into the settings.
        m_Server.ServeFolder(m_Game.Server());
        m_Game.Install({{"SampleServer", m_Server.Url()}, {"SampleFrames", "3"}});
    }

    // A player that hangs is ended by timeout, whose exit code 124 then fails the checks for 0 or
    // 1.
    CommandResult Play() const { return RunCommand("timeout 150 " + Base::Join(m_Game.Command(), " ")); }

    /// The versions whose `Main` ran, in their order.
    static std::string Versions(const CommandResult& run) {
        std::string versions;
        // Only the last character of a line is kept, so this works for versions of one digit.
        for (const std::string& line : Base::Split(run.output, '\n'))
            if (line.starts_with("sample version "))
                versions += line.back();
        return versions;
    }

    std::ptrdiff_t BundleDownloads() const {
        return std::ranges::count_if(m_Server.Requests(), [](const auto& request) {
            return request.target.starts_with("/android/content/");
        });
    }

    std::string LogFiles() const {
        // The semicolons let the command go on if one kind of log is absent. The quotes leave the
        // pattern to unzip, which expands it itself.
        return RunCommand("cd " + m_Game.Data() + "/q7/logs; cat *.log; unzip -p '*.zip'").output;
    }

    SampleGame m_Game;
    HttpServer m_Server;
};

TEST_F(SampleTest, UpdatesItselfOnceAndThenPlaysVersionTwoEvenOffline) {
    m_Game.Publish();
    const CommandResult first = Play();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(Versions(first), "12") << first.output;
    EXPECT_THAT(first.output, AllOf(HasSubstr("from the server"), HasSubstr("harbour's paint"),
                                    Not(HasSubstr("error")), Not(HasSubstr("warning"))));
    // The count covers all requests since the server started, so the same 3 after the second run
    // means that nothing was downloaded again.
    EXPECT_EQ(BundleDownloads(), 3);

    const CommandResult second = Play();
    EXPECT_EQ(Versions(second), "2");
    EXPECT_THAT(second.output, HasSubstr("harbour's paint"));
    EXPECT_EQ(BundleDownloads(), 3);

    // From here on the game has only what the earlier runs stored in its data folder.
    m_Server.Stop();
    const CommandResult offline = Play();
    EXPECT_EQ(offline.exitCode, 0) << offline.output;
    EXPECT_EQ(Versions(offline), "2");
    EXPECT_THAT(offline.output, AllOf(HasSubstr("offline"), HasSubstr("from the server")));
}

TEST_F(SampleTest, ARestartKeepsTheNetworkThatThePlayerWasLastTold) {
    m_Game.Publish();
    // Version 1 reads the line; version 2 would wait for Wi-Fi for ever if it started on mobile data again.
    const CommandResult run = RunCommand("printf 'reachability wifi\\n' | timeout 60 " +
                                         Base::Join(m_Game.Command(), " ") + " --reachability mobile");
    // The player starts on mobile data and hears of Wi-Fi through its input. The line is read only
    // once, so the restarted player must have been handed the newer state.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Versions(run), "12") << run.output;
    EXPECT_THAT(run.output, AllOf(HasSubstr("reachability wifi"), HasSubstr("harbour's paint"),
                                  Not(HasSubstr("waits for Wi-Fi"))));
}

TEST_F(SampleTest, TapsAndKeysOpenItsWindFormAndSetTheWindAndThenTheRunEnds) {
    // Packing again replaces the settings from the constructor.
    m_Game.Install({{"SampleTools", "form"}}); // Offline, and with no count of frames: the tour ends the run.
    const CommandResult run = Play();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, AllOf(HasSubstr("the wind blows at 12 m/s towards 35°"), Not(HasSubstr("error")),
                                  Not(HasSubstr("warning"))));
}

TEST_F(SampleTest, AnUpdateThatCannotBeLoadedFallsBackToThePackageUntilThePlayerGivesUp) {
    // Each fault pairs the expected cause with a function that publishes the broken update. The
    // functions run later, inside the loop, once the data folder is empty.
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"does not match its signature", [&] { m_Game.Publish(false); }},
        {"no assembly",
         [&] {
             // The replacement is made before publishing, so it is signed properly and fails only
             // when loaded. The installed package was packed earlier and keeps its working
             // assembly. As the replacement lasts, this case has to be the final one.
             m_Game.Replace("Assets/Domain/Sample.dll.bytes", "signed, but no code");
             m_Game.Publish();
         }},
    };
    for (const auto& [cause, publish] : faults) {
        SCOPED_TRACE(cause);
        // Without this the second fault would start from the caches and logs of the first.
        Base::DeleteFolder(m_Game.Data());
        publish();

        const CommandResult run = Play();
        // Version 1 runs and fetches the update, the update fails, version 1 runs again, and the
        // second failure ends the run with exit code 1.
        EXPECT_EQ(Versions(run), "11") << run.output;
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.output, HasSubstr("giving up"));
        // Both failures, though the four launches may fall within one second.
        EXPECT_THAT(Base::Split(LogFiles(), '\n'),
                    Contains(ContainsRegex(std::string("Boot Awake failed.*") + cause)).Times(2));
    }
}

} // namespace
