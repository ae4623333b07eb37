#include "base/io/File.h"
#include "base/net/Socket.h"
#include "base/text/Format.h"
#include "engine/assemblies/AssemblyLoader.h"
#include "qor/evaluator/remote/EvaluationClient.h"
#include "qor/evaluator/remote/EvaluationService.h"
#include "qor/evaluator/remote/Module.h"
#include "qor/network/crypto/Rsa.h"
#include "qor/network/tcp/TCPClient.h"
#include "support/EngineTest.h"
#include "support/OwnNetwork.h"
#include "support/Process.h"

using namespace Base;
using namespace Net::Common;
using namespace std::literals;
using Qor::Torsk::EvaluationClient;
using Qor::Torsk::EvaluationService;
using std::chrono::steady_clock;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

constexpr const char* NotInitialized = "Evaluation service has not been initialized";

/// The desktop side of a session.
class Tool : public IHandlerMessage {
public:
    bool IsConnected() const { return m_IsConnected; }
    void Send(std::string_view text) { m_Connection->Send(AsBytes(text), 0, static_cast<int>(text.size())); }
    std::vector<std::string> Replies() const {
        std::lock_guard lock(m_Mutex);
        return m_Replies;
    }

    /// From the next reply on, the tool reads nothing more until `Resume`.
    void Stall() {
        std::lock_guard lock(m_Mutex);
        m_IsStalled = true;
    }
    void Resume() {
        std::lock_guard lock(m_Mutex);
        m_IsStalled = false;
        m_Resumed.notify_all();
    }

    void HandleInitialize(std::shared_ptr<IConnection> conn) override { m_Connection = std::move(conn); }
    void HandleConnected(bool v) override { m_IsConnected = v; }
    void Handle(std::shared_ptr<PooledMemoryStream> msg) override {
        std::unique_lock lock(m_Mutex);
        m_Replies.emplace_back(AsText(msg->View()));
        m_Resumed.wait(lock, [&] { return !m_IsStalled; });
    }
    void HandleDisconnected() override { m_IsConnected = false; }
    void HandleClose() override {}

private:
    std::shared_ptr<IConnection> m_Connection;
    std::atomic<bool> m_IsConnected = false;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Resumed;
    bool m_IsStalled = false;
    std::vector<std::string> m_Replies;
};

/// A reply of this many bytes, in double quotes.
void SetTextOfReplyLength(std::string_view name, std::size_t length) {
    Torsk::Context::Main()->SetVariable(name, Value::Of(std::string(length - 2, 'x')));
}

/// Long replies by their length, the rest as they are.
std::vector<std::string> Shorten(std::vector<std::string> replies) {
    for (std::string& reply : replies)
        if (reply.size() > 200)
            reply = std::to_string(reply.size()) + " bytes";
    return replies;
}

class EvaluationServiceTest : public Testing::EngineTest {
protected:
    EvaluationServiceTest() {
        const Crypto::RsaKeyPair keys = Crypto::Rsa::GenerateKeyPair();
        Engine::Application::Facts().settings = {{"DefaultRsaKey", keys.privateKey},
                                                 {"DefaultRsaPub", keys.publicKey}};
        Qor::Torsk::RegisterModule();
    }

    void TearDown() override {
        EvaluationService::Stop();
        Step();
        // Each tool reports the hang-up, and a detector that is stopped while it waits says so.
        std::vector<std::string> errors;
        std::size_t hangUps = 0;
        StepUntil([&] {
            std::ranges::move(TakeErrors(), std::back_inserter(errors));
            hangUps += std::erase(errors, "******* IOCP: remote host shut down connection");
            return hangUps >= m_Clients.size();
        });
        EXPECT_THAT(errors, testing::Each("The discovery socket has been closed."));
        for (const auto& client : m_Clients)
            StepUntil([&] { return !client->Running(); });
    }

    Tool& Connect(int port) {
        const auto tool = std::make_shared<Tool>();
        m_Clients.emplace_back(Net::Tcp::Client::TCPClient::Create(tool))->Connect("127.0.0.1", port, 30);
        StepUntil([&] { return tool->IsConnected(); });
        return *tool;
    }

    static std::vector<std::string> Ask(Tool& tool, std::initializer_list<std::string_view> texts) {
        for (const std::string_view text : texts)
            tool.Send(text);
        StepUntil([&] { return tool.Replies().size() >= texts.size(); });
        return tool.Replies();
    }

    static Socket BindUdp(std::string_view address, int port) {
        Socket socket = Socket::Udp();
        socket.Bind({IpAddress::Parse(address), static_cast<std::uint16_t>(port)});
        socket.SetBroadcast(true);
        socket.SetReceiveTimeout(30s);
        return socket;
    }

    std::vector<std::shared_ptr<Net::Tcp::Client::TCPClient>> m_Clients;
};

TEST_F(EvaluationServiceTest, ToolsDriveAHotUpdateAssemblyAndGetTheirOwnReplies) {
    Engine::AssemblyLoader::Load(ReadAllBytes(Testing::BuildPath("assemblies/Demo.dll.bytes")));
    const int port = EvaluationService::Run(0, false)->Port();
    Tool& first = Connect(port);
    Tool& second = Connect(port);

    EXPECT_THAT(Ask(first, {"using Demo", "b = new Box()", "b.Grow(2)", "b.Label", "b.Tag", "", "1 +",
                            "\"\xFF\"", "dump(\"\")", "1\0;"sv, "Calc.Fail()"}),
                ElementsAre("$NoReturn", "Demo.Box", "$NoReturn", "\"fragile\"", "null", "$NoReturn",
                            "Syntax Error: Unexpected token (EndOfFile, , ~)", "\"\uFFFD\"", "", "1",
                            "from the callee"));
    EXPECT_THAT(Ask(second, {"b.Size"}), ElementsAre("3"));
}

TEST_F(EvaluationServiceTest, ServesOneRequestAFrameAlsoAcrossARestartOnTheSamePort) {
    const auto service = EvaluationService::Run(0, false);
    const int port = service->Port();
    EXPECT_EQ(EvaluationService::Run(1, true), service);
    const auto trail = [] { return EvaluationService::Evaluate("trail")->Value().ToString(); };
    EvaluationService::Evaluate("trail = \"\"");
    for (const char* digit : {"1", "2", "3"})
        EvaluationService::AddMessage("nobody", "trail = trail + "s + digit);
    Step();
    EXPECT_EQ(trail(), "1");

    EvaluationService::Stop();
    EXPECT_FALSE(EvaluationService::Evaluate("trail"));
    EXPECT_THAT(TakeErrors(), ElementsAre(NotInitialized));
    EvaluationService::Run(port, false);
    Step();
    EXPECT_FALSE(service);
    EXPECT_EQ(trail(), "12");
    EXPECT_THAT(Ask(Connect(port), {"trail"}), ElementsAre("\"123\""));
}

TEST_F(EvaluationServiceTest, AResultTooLongForOnePacketIsAnsweredWithAnErrorAndTheSessionGoesOn) {
    constexpr std::size_t Most = EvaluationClient::MaxReplyLength;
    const std::string tooLong =
        Format("The result does not fit in one reply: it takes {0} bytes, and a reply holds at most {1}.",
               Most + 1, Most);
    Tool& tool = Connect(EvaluationService::Run(0, false)->Port());
    SetTextOfReplyLength("most", Most);

    EXPECT_THAT(Shorten(Ask(tool, {"most", R"(most + "x")", R"(dump(most + "xyz"))", "vars()", "1 + 2"})),
                ElementsAre(std::to_string(Most) + " bytes", tooLong, tooLong,
                            StartsWith("The result does not fit in one reply: it takes 1677"), "3"));
    EXPECT_TRUE(tool.IsConnected());
}

TEST_F(EvaluationServiceTest, AToolThatStopsReadingIsDroppedWithoutHoldingTheFrameLonger) {
    const int port = EvaluationService::Run(0, false)->Port();
    Tool& slow = Connect(port);
    Tool& other = Connect(port);
    SetTextOfReplyLength("most", EvaluationClient::MaxReplyLength);
    slow.Stall();
    slow.Send("1");
    StepUntil([&] { return !slow.Replies().empty(); });

    // More than the socket buffers of both ends hold.
    for (int i = 0; i < 4; ++i)
        slow.Send("most");
    const auto start = steady_clock::now();
    auto longestFrame = steady_clock::duration::zero();
    std::vector<std::string> errors;
    while (errors.empty() && steady_clock::now() - start < 1min) {
        const auto frameStart = steady_clock::now();
        Step();
        longestFrame = std::max(longestFrame, steady_clock::now() - frameStart);
        errors = TakeErrors();
    }
    EXPECT_LT(longestFrame, EvaluationClient::ReplyTimeLimit + 1s);
    EXPECT_LT(steady_clock::now() - start, EvaluationClient::ReplyTimeLimit + 2s);
    EXPECT_THAT(errors,
                ElementsAre(AllOf(StartsWith("127.0.0.1:"),
                                  HasSubstr("has not taken a packet of 16777220 bytes within 2000 ms"))));

    // The replies still waiting for the dropped tool fail at once.
    EXPECT_THAT(Ask(other, {"1 + 2"}), ElementsAre("3"));
    EXPECT_THAT(TakeErrors(), Each("Cannot send: the connection is closed."));

    slow.Resume();
    StepUntil([&] { return !slow.IsConnected(); });
    EXPECT_THAT(TakeErrors(), ElementsAre("******* IOCP: remote host shut down connection"));
    m_Clients.erase(m_Clients.begin()); // Its hang-up has been heard.
}

TEST_F(EvaluationServiceTest, DiscoveryAnswersTheAddressThatTheRequestNames) {
    if (!Testing::InOwnNetwork())
        return;
    ASSERT_EQ(Testing::RunCommand("ip address add 192.0.2.9/32 dev lo").exitCode, 0);
    Engine::Application::Facts().deviceName = "Test phone";
    EvaluationService::Run(9000, true);
    EvaluationService::Stop();
    EvaluationService::Run(9001, true);
    TakeErrors();

    Socket asker = BindUdp("0.0.0.0", 0);
    Socket listener = BindUdp("127.0.0.2", EvaluationService::AnswerPort);
    const auto send = [&](std::string_view text, std::string_view to) {
        asker.SendTo(AsBytes(text), {IpAddress::Parse(to), EvaluationService::DetectionPort}).CountOrThrow();
    };
    const auto start = std::chrono::steady_clock::now();
    send("detection-127.0.0.2", "127.0.0.1");
    send("DETECTION-localhost", "127.0.0.1");
    for (const char* to : {"127.0.0.1", "255.255.255.255", "238.255.255.255"}) {
        send("DETECTION-127.0.0.2", to);
        Bytes answer(100);
        answer.resize(listener.Receive(answer).CountOrThrow());
        EXPECT_EQ(AsText(answer), "Test phone|192.0.2.9|9001") << to;
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 4 * 200ms);
    EXPECT_FALSE(listener.WaitReadable(300ms));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("localhost")));
    EXPECT_THAT(Ask(Connect(9001), {"1 + 2"}), ElementsAre("3"));
}

TEST_F(EvaluationServiceTest, ATakenDiscoveryPortLeavesAServiceThatOnlyRefuses) {
    if (!Testing::InOwnNetwork())
        return;
    const Socket squatter = BindUdp("0.0.0.0", EvaluationService::DetectionPort);
    EvaluationService::Run(9000, true);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("AddressInUse")));
    EXPECT_FALSE(EvaluationService::Initialized());
    EXPECT_THAT(Ask(Connect(9000), {"1"}), ElementsAre(NotInitialized));
}

} // namespace
