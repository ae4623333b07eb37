/*
 * Tests the appenders that send logs elsewhere, against a UDP socket and an HTTP server run by the
 * test. The UDP tests read datagrams back and check their header and where long lines are cut. The
 * S3 tests put zip files into the log folder, or let the file appender make them, and step the
 * engine until an upload has succeeded, failed or begun.
 */
#include "LogTest.h"
#include "base/net/Socket.h"
#include "base/text/Unicode.h"
#include "engine/web/ObjectStore.h"
#include "support/HttpServer.h"

using namespace Base;
using namespace testing;
using Engine::Application;
using Engine::LogLevel;
using Testing::HttpServer;

namespace {

class LogUdpTest : public Testing::LogTest {
protected:
    LogUdpTest() {
        // Port 0 lets the system pick a free port, which is passed on as udp.Port below.
        m_Sink.Bind({IpAddress::Loopback(), 0});
        // Turns a lost datagram into a failure instead of an endless wait.
        m_Sink.SetReceiveTimeout(std::chrono::minutes(1));
        Application::Facts().deviceName = "PHONE";
        Application::Facts().deviceId = "123abc";
        LogManager::SetContext("udp.Port", std::int32_t{m_Sink.LocalEndPoint().port});
    }

    std::string ReceivePiece() {
        // Larger than the biggest datagram expected, 25 bytes of header and 1026 of text, so none
        // is truncated.
        Bytes datagram(2000);
        datagram.resize(m_Sink.Receive(datagram).CountOrThrow());
        // Of the device id 123abc only the last three characters appear.
        const std::string_view header = "7/BETA/PHONE_abc/L.log^^^";
        EXPECT_THAT(AsText(datagram), StartsWith(header));
        return std::string(AsText(datagram).substr(header.size()));
    }

    Socket m_Sink = Socket::Udp();
};

TEST_F(LogUdpTest, CutsLongLinesBetweenCharacters) {
    constexpr std::size_t LeadIn = std::string_view("\n00:00:00.000 [a] [b] ").size();
    std::string chinese = "x";
    for (int i = 0; i < 700; ++i)
        chinese += "海";
    // A piece ends after 1024 bytes, or later, at the end of the character that crosses this
    // point. The lead-in of 22 bytes, the x and 334 characters of 3 bytes make 22 + 1 + 1002 =
    // 1025. The next 342 characters make 1026, and the remaining 24 make 72.
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {std::string(1024 - LeadIn, 'x'), {1024}},
        {std::string(1025 - LeadIn, 'x'), {1024, 1}},
        {chinese, {1025, 1026, 72}},
    };

    LogManager::Init({{"udp.IP", "127.0.0.1"}}, "udp");
    for (const auto& [text, sizes] : cases) {
        LogManager::Append(LogLevel::Log, "a", "b", text);
        std::string joined;
        for (const std::size_t size : sizes) {
            const std::string piece = ReceivePiece();
            EXPECT_EQ(piece.size(), size);
            EXPECT_EQ(ToValidUtf8(piece), piece);
            joined += piece;
        }
        EXPECT_EQ(joined.substr(LeadIn), text);

        // The header does not follow the context once the appender is in use, so the next case
        // must still see BETA.
        LogManager::SetContext("ENV", "too late");
        LogManager::SetContextChanged();
    }
}

TEST_F(LogUdpTest, ABadAddressGivesOneError) {
    LogManager::Init({{"udp.IP", "sink"}}, "udp");
    for (int line = 0; line < 3; ++line) {
        Engine::Log::Info("unsent");
        Drain();
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("sink")));
}

class LogS3Test : public Testing::LogTest {
protected:
    LogS3Test() {
        Engine::ObjectStore::SetEndpoint(m_Store.Url());
        LogManager::Init(
            {{"s3.AccessKey", "id"}, {"SecretKey", "secret"}, {"SessionToken", "token"}, {"BucketName", "b"}},
            "");
    }

    HttpServer m_Store;
};

TEST_F(LogS3Test, UploadsAndRemovesOldArchivesAndEachNewOne) {
    // A fragment is full after one byte, so a single line is enough to produce an archive.
    LogManager::Init({{"FragmentSize", 1}, {"UDID", "D"}}, "file");
    const std::string old = m_Data.Write("logs/odd.zip", "from an earlier run");
    LogManager::AppenderEnable("s3", true);
    StepUntil([&] { return !FileExists(old); });
    Engine::Log::Info("fills a fragment");
    Drain();
    StepUntil([&] { return m_Store.Requests().size() == 2 && FilesEndingIn(".zip").empty(); });

    const auto requests = m_Store.Requests();
    // A name without the parts of a log archive gets NONE and UNKOWN in their places.
    EXPECT_EQ(requests[0].target, "/b/logs/7/NONE/D/UNKOWN/odd.zip");
    EXPECT_EQ(requests[0].body, "from an earlier run");
    EXPECT_THAT(requests[1].target, MatchesRegex("/b/logs/7/BETA/D/L/[0-9]{14}\\.0\\.log\\.zip"));
    EXPECT_THAT(requests[1].headers.at("authorization"), ContainsRegex("Credential=id/[0-9]+/us-west-2/s3/"));
}

TEST_F(LogS3Test, ARefusedFileIsTriedTwiceAndStays) {
    const std::string archive = m_Data.Write("logs/A_B_c.zip", "bytes");
    const std::string later = m_Data.Write("logs/z.zip", "bytes");
    // Both refusals meet A_B_c.zip. Once z.zip has been accepted and removed, the tries for the
    // first file are over.
    for (int attempt = 0; attempt < 2; ++attempt)
        m_Store.AnswerNext({403, "<Error><Code>Denied</Code><Token>token</Token></Error>"});
    LogManager::AppenderEnable("s3", true);
    StepUntil([&] { return !FileExists(later); });

    EXPECT_TRUE(FileExists(archive));
    // The underscores of the name become path separators, and the empty part is where the UDID
    // would stand. The message quotes the error code but not the token from the answer.
    EXPECT_THAT(TakeErrors(),
                AllOf(SizeIs(2), Each("storeKey: logs/7/A//B/c.zip, msg: HTTP status 403 (Denied)")));
}

TEST_F(LogS3Test, QuittingInterruptsAnUpload) {
    const std::string archive = m_Data.Write("logs/a.zip", "bytes");
    m_Store.Misbehave(Testing::Quirk::Silent);
    LogManager::AppenderEnable("s3", true);
    StepUntil([&] { return !m_Store.Requests().empty(); });
    // The request has arrived but its upload is unfinished, so Shutdown has to break it off, and
    // the file must stay for want of a success.
    Application::Shutdown();
    EXPECT_TRUE(FileExists(archive));
}

} // namespace
