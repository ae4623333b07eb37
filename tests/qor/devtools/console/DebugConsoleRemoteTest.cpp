/*
 * Runs the device side of the remote console against a small Python tool over local UDP. StartTool
 * launches the tool, which answers the login as its mode says, and ToolOutput turns what it
 * printed into datagrams once it has ended. Marker files in the data folder tell either side how
 * far the other has come: ready, login and go. The right answer is a digest of the login's
 * challenge and the secret that both sides are given.
 */
#include "base/json/Json.h"
#include "base/text/Unicode.h"
#include "qor/devtools/console/DebugConsoleRemote.h"
#include "support/EngineTest.h"
#include "support/OwnNetwork.h"
#include "support/Process.h"

#include <filesystem>
#include <future>
#include <sstream>

using namespace std::literals;
using DebugConosle::DebugConsoleRemote;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr const char* Secret = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

/// The desktop tool: it takes the login on the fixed port, answers from another one as its mode says, and
/// prints each datagram that then reaches either port.
constexpr const char* ToolScript = R"(
import hashlib, json, os, select, socket, sys, time

folder, mode, secret, logs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def touch(name):
    open(os.path.join(folder, name), "w").close()

def show(kind, data):
    sys.stdout.buffer.write(kind + b" " + data + b"\n")
    sys.stdout.flush()

server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
server.bind(("127.0.0.1", 32979))
answerer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
answerer.bind(("127.0.0.1", 0))
touch("ready")
server.settimeout(3)
try:
    login, device = server.recvfrom(65536)
except socket.timeout:
    sys.exit(0)
show(b"login", login)
touch("login")
challenge = json.loads(login)["loginStr"]
digest = hashlib.md5((challenge + secret).encode()).hexdigest()
answers = {"right": digest, "late": digest, "upper": digest.upper(),
           "wrong": hashlib.md5(challenge.encode()).hexdigest()}
if mode == "late":
    while not os.path.exists(os.path.join(folder, "go")):
        time.sleep(0.01)
if mode in answers:
    answerer.sendto(answers[mode].encode(), device)

deadline = time.monotonic() + (30 if logs else 3)
received = 0
while (not logs or received < logs) and time.monotonic() < deadline:
    for ready in select.select([server, answerer], [], [], max(0, deadline - time.monotonic()))[0]:
        show(b"log" if ready is answerer else b"server", ready.recv(65536))
        received += 1
)";

// One line of the tool's output, split at its first space, so the text may hold spaces itself.
struct Datagram {
    std::string kind; ///< "login", "log" at the answering port, or "server" at the fixed one.
    std::string text;
};

class DebugConsoleRemoteTest : public Testing::EngineTest {
protected:
    DebugConsoleRemoteTest() {
        Engine::Application::Facts().deviceName = "PHONE";
        // The device info takes up to three characters from the end of the id: 0123abc gives
        // PHONE_abc, and ab gives PHONE_ab.
        Engine::Application::Facts().deviceId = "0123abc";
        Engine::Application::Facts().settings = {{DebugConsoleRemote::SecretSetting, Secret}};
    }
    // The console's state is static, so without this a connection could carry on into the next
    // test.
    ~DebugConsoleRemoteTest() override { DebugConsoleRemote::Uninstall(); }

    /// Returns once the tool listens.
    void StartTool(const std::string& mode, int logs) {
        // With logs at 0 the tool listens for 3 s after the login, to catch datagrams that should
        // not come. Otherwise it ends after that many, or after 30 s.
        m_Tool =
            std::async(std::launch::async, Testing::RunCommand,
                       fmt::format("/usr/bin/python3 {} {} {} {} {}", m_Data.Write("tool.py", ToolScript),
                                   m_Data.Path(), mode, Secret, logs));
        // A tool that ends early would never create the file, so the test then fails with the
        // tool's output instead of waiting on.
        while (!std::filesystem::exists(m_Data / "ready"))
            ASSERT_NE(m_Tool.wait_for(10ms), std::future_status::ready) << m_Tool.get().output;
    }

    bool ToolEnded() const { return m_Tool.wait_for(0s) == std::future_status::ready; }

    // Blocks until the tool ends and takes the result out of the future, so it can be called once
    // for each StartTool.
    std::vector<Datagram> ToolOutput() {
        const Testing::CommandResult result = m_Tool.get();
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::vector<Datagram> datagrams;
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);)
            datagrams.push_back({line.substr(0, line.find(' ')), line.substr(line.find(' ') + 1)});
        return datagrams;
    }

    std::future<Testing::CommandResult> m_Tool;
};

/// The whole login message, which only the device and the challenge vary.
testing::Matcher<const std::string&> IsLogin(const std::string& deviceInfo, const std::string& debugInfo) {
    // The debug info is passed with its own quotes, so that a bare null can be matched too. The
    // launch time is four digits and five groups of an underscore and two digits.
    return testing::MatchesRegex(R"(^[{]"appName":"Game","deviceInfo":")" + deviceInfo +
                                 R"(","launchTime":"[0-9]{4}(_[0-9]{2}){5}","loginStr":"[0-9]+","log":null,)"
                                 R"("debugInfo":)" +
                                 debugInfo + "[}]$");
}

TEST_F(DebugConsoleRemoteTest, LogsInAndSendsWholeCharactersInPiecesToWhereTheToolAnswered) {
    if (!Testing::InOwnNetwork())
        return;
    // 2999 characters, an emoji of two UTF-16 units and one more character make 3002 units. A cut
    // at 3000 would split the emoji, so the pieces have 2999 and 3.
    std::string chinese;
    for (int i = 0; i < 2999; ++i)
        chinese += "中";
    chinese += "😀文"; // The emoji's two halves stand at 3000 and 3001.
    const std::vector<std::pair<std::string, std::vector<std::size_t>>> logs = {
        {std::string(2999, 'a'), {2999}}, {std::string(6001, 'b'), {3000, 3000, 1}}, {chinese, {2999, 3}}};

    // The logs below make 1, 3 and 2 pieces, which are the six datagrams that the tool waits for.
    StartTool("right", 6);
    bool succeeded = false;
    DebugConsoleRemote::Connect("127.0.0.1", [&] { succeeded = true; }, "Game", "beta");
    StepUntil([&] { return succeeded; });
    ASSERT_TRUE(DebugConsoleRemote::Enabled());
    for (const auto& [log, _] : logs)
        DebugConsoleRemote::SendLog(log);

    const std::vector<Datagram> datagrams = ToolOutput();
    ASSERT_EQ(datagrams.size(), 7u);
    EXPECT_EQ(datagrams[0].kind, "login");
    EXPECT_THAT(datagrams[0].text, IsLogin("PHONE_abc", R"("beta")"));
    const std::string launchTime = DebugConsoleRemote::LaunchTime();
    // A log message has the fields of the login, but here loginStr is null and log is filled.
    EXPECT_EQ(datagrams[1].text, R"({"appName":"Game","deviceInfo":"PHONE_abc","launchTime":")" + launchTime +
                                     R"(","loginStr":null,"log":")" + logs[0].first +
                                     R"(","debugInfo":"beta"})");
    std::size_t next = 1;
    for (const auto& [log, lengths] : logs) {
        std::string joined;
        for (const std::size_t length : lengths) {
            SCOPED_TRACE(next);
            // This kind shows that logs go to the port from which the answer came, not to the
            // fixed one that took the login.
            EXPECT_EQ(datagrams[next].kind, "log");
            const std::string piece = Base::Json::Parse(datagrams[next++].text).At("log").AsString();
            EXPECT_EQ(Base::Utf16Length(piece), length);
            joined += piece;
        }
        // On failure EXPECT_EQ would print both texts, thousands of characters long.
        EXPECT_TRUE(joined == log);
    }

    const std::string url = "http://127.0.0.1:2018/Game/PHONE_abc/" + launchTime + ".log";
    EXPECT_EQ(DebugConsoleRemote::LogFileUrl(), url);
    EXPECT_THAT(TakeMessages(),
                ElementsAre("RemoteDebugConsoleSetup start", "RemoteDebugConsoleSetup success\n" + url));
}

TEST_F(DebugConsoleRemoteTest, SendsNothingToAToolThatHasNotProvedItself) {
    if (!Testing::InOwnNetwork())
        return;
    struct Case {
        const char* mode;
        bool hasSecret;
        const char* failure; ///< What the failure line says; null for a silent refusal.
    };
    // The upper mode sends the right digest in capitals, and wrong leaves the secret out of the
    // hash. Both are refused without a line in the log.
    const Case cases[] = {{"upper", true, nullptr},
                          {"wrong", true, nullptr},
                          {"late", true, nullptr}, // Uninstalled before it answers right.
                          {"silent", true, "TimedOut"},
                          {"silent", false, "DebugConsoleRemoteSecret is not set"}};
    Engine::Application::Facts().deviceId = "ab";
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.mode) + (test.hasSecret ? "" : " without a secret"));
        // Nothing puts the settings back, so the cases with a secret must come before this one.
        if (!test.hasSecret)
            Engine::Application::Facts().settings.clear();
        // Files left from the case before would let StartTool return before the tool listens, and
        // let the late mode answer at once.
        for (const char* name : {"ready", "login", "go"})
            std::filesystem::remove(m_Data / name);
        StartTool(test.mode, 0);
        const auto start = std::chrono::steady_clock::now();
        DebugConsoleRemote::Connect("127.0.0.1", [] { ADD_FAILURE() << "Connected"; }, "Game");
        EXPECT_EQ(DebugConsoleRemote::DeviceInfo(), "PHONE_ab");

        std::vector<std::string> lines;
        std::optional<std::chrono::steady_clock::duration> failedAfter;
        StepUntil([&] {
            // The login has reached the tool, which now waits for go. Uninstalling before that
            // file is written makes the right answer come too late.
            if (std::string(test.mode) == "late" && std::filesystem::exists(m_Data / "login") &&
                !std::filesystem::exists(m_Data / "go")) {
                DebugConsoleRemote::Uninstall();
                m_Data.Write("go", "");
            }
            // Repeated while no login has succeeded; a line that was sent all the same would show
            // as a further datagram below.
            DebugConsoleRemote::SendLog("a line");
            std::ranges::move(TakeMessages(), std::back_inserter(lines));
            // The second line is the failure, and its time is taken when it first shows.
            if (lines.size() > 1 && !failedAfter)
                failedAfter = std::chrono::steady_clock::now() - start;
            return ToolEnded();
        });
        // One more step, so that a line or callback from the last moment is noticed too.
        Step();
        std::ranges::move(TakeMessages(), std::back_inserter(lines));

        const std::vector<Datagram> datagrams = ToolOutput();
        // Just the login may arrive. Without a secret not even that is sent, and the tool gives up
        // after 3 s.
        ASSERT_EQ(datagrams.size(), test.hasSecret ? 1u : 0u);
        if (test.hasSecret)
            EXPECT_THAT(datagrams[0].text, IsLogin("PHONE_ab", "null"));
        EXPECT_FALSE(DebugConsoleRemote::Enabled());
        if (test.failure) {
            EXPECT_THAT(
                lines, ElementsAre("RemoteDebugConsoleSetup start",
                                   testing::AllOf(StartsWith("RemoteDebugConsoleSetup failed\n"),
                                                  HasSubstr(test.failure), testing::Not(HasSubstr(Secret)))));
        } else {
            EXPECT_THAT(lines, ElementsAre("RemoteDebugConsoleSetup start"));
        }
        // The wait for an answer must last at least 1.9 s. A failure that did not come counts as 0
        // s and fails here too.
        if (test.hasSecret && test.failure)
            EXPECT_GE(failedAfter.value_or(0s), 1900ms);
        // Ends this attempt before the next case connects.
        DebugConsoleRemote::Uninstall();
    }
}

} // namespace
