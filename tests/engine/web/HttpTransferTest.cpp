/*
 * Runs HttpTransfer against a local server and against files on disk, and checks what reaches the
 * receiver as well as how a failure is reported. The helpers share one path: a transfer is created
 * around a receiver, sent, waited for, and only then asked for its outcome. Whole bodies are
 * collected in memory, while the resuming tests write to a file and request the part that it
 * lacks. Answers and quirks have to be set on the server before the transfer is sent.
 */
#include "base/Error.h"
#include "engine/web/ChunkReceiver.h"
#include "engine/web/FileReceiver.h"
#include "engine/web/HttpTransfer.h"
#include "support/Folders.h"
#include "support/HttpServer.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace Engine;
using namespace Testing;
using testing::HasSubstr;

namespace {

class HttpTransferTest : public testing::Test {
protected:
    using Transfer = std::shared_ptr<HttpTransfer>;

    static Transfer Finish(Transfer transfer) {
        transfer->Send();
        transfer->Wait();
        return transfer;
    }

    /// The body, or "failed: " and the reason.
    static std::string Get(const std::string& url) {
        const auto body = std::make_shared<MemoryReceiver>();
        const Transfer transfer = Finish(HttpTransfer::Create(url, body));
        return transfer->Succeeded() ? std::string(Base::AsText(*body->GetBytes()))
                                     : "failed: " + transfer->Error();
    }

    // The receiver is made before the header is set because the range comes from it: with 50,000
    // bytes in the file, the request says "bytes=50000-". The transfer is returned unsent, so a
    // test can still watch or abort it.
    Transfer Resume(const std::string& path) const {
        const auto file = std::make_shared<FileReceiver>(path);
        Transfer transfer = HttpTransfer::Create(m_Url, file);
        transfer->SetHeader("Range", file->RangeHeader());
        return transfer;
    }

    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator(file), {}};
    }

    TemporaryFolder m_Folder;
    HttpServer m_Server;
    const std::string m_Content = NoiseBytes(100'000);
    // Members are initialised in the order of their declaration, so the server and the content
    // must stand above the URL made from them.
    const std::string m_Url = m_Server.Serve("/file", m_Content);
};

TEST_F(HttpTransferTest, FollowsRedirectsOnOneConnectionButNeverToALocalFile) {
    m_Server.AnswerNext({302, "moved", {{"Location", m_Url}}});
    // Comparing inside EXPECT_TRUE keeps 100,000 bytes of noise out of the output when the check
    // fails.
    EXPECT_TRUE(Get(m_Server.Url("/old")) == m_Content);
    // The same client port on both requests shows that the redirect was followed on the connection
    // already open.
    EXPECT_EQ(m_Server.Requests().at(0).clientPort, m_Server.Requests().at(1).clientPort);

    // The target exists, so a missing file cannot be what makes this fail.
    m_Server.AnswerNext({302, "", {{"Location", "file://" + m_Folder.Write("secret", "secret")}}});
    EXPECT_THAT(Get(m_Url), testing::StartsWith("failed: "));
}

TEST_F(HttpTransferTest, ReadsPathsFileUrlsAndServedFolders) {
    m_Server.ServeFolder(m_Folder.Path());
    EXPECT_EQ(Get(m_Folder.Write("a b", "text")), "text");
    // The division binds before the plus, so the prefix goes in front of the full path. In a URL
    // %20 stands for the space, whereas the plain path above is taken as it is.
    EXPECT_EQ(Get("file://" + m_Folder / "a%20b"), "text");
    EXPECT_EQ(Get(m_Server.Url("/a%20b")), "text");
    // An empty file is a success with an empty body, not a failure.
    EXPECT_EQ(Get(m_Folder.Write("empty", "")), "");
    EXPECT_THAT(Get(m_Folder / "missing"), HasSubstr("failed: Cannot read"));
    EXPECT_THAT(Get(m_Folder.Path()), HasSubstr("failed: Cannot read"));
}

TEST_F(HttpTransferTest, SaysWhyItFailed) {
    EXPECT_EQ(Get(m_Server.Url("/missing")), "failed: HTTP status 404");

    HttpServer untrusted(HttpServer::Security::UntrustedCertificate);
    EXPECT_THAT(Get(untrusted.Serve("/file", "text")), HasSubstr("certificate"));
    untrusted.Stop();
    EXPECT_THAT(Get(untrusted.Url("/file")), HasSubstr("connect"));

    // On Linux each write to /dev/full fails with ENOSPC, so the link plays a full disk, and the
    // receiver's errno must come through the transfer.
    std::filesystem::create_symlink("/dev/full", m_Folder / "full");
    EXPECT_EQ(Finish(Resume(m_Folder / "full"))->ErrorNumber(), ENOSPC);

    m_Server.Misbehave(Quirk::Silent);
    const Transfer impatient = HttpTransfer::Create(m_Url);
    impatient->SetTimeOut(1);
    EXPECT_THAT(Finish(impatient)->Error(), HasSubstr("timed out"));
    // A transfer can be sent only once, even after it has failed.
    EXPECT_THROW(impatient->Send(), Base::InvalidOperationError);
}

TEST_F(HttpTransferTest, AFileStaysATrueBeginningWhateverTheServerDoes) {
    // Each length is what the file must hold after resuming from 1000 bytes. A wrong range or an
    // error page adds nothing. Half of the remaining 99,000 bytes is 49,500, which with the first
    // 1000 makes 50,500.
    const struct {
        Quirk quirk;
        std::size_t length;
    } cases[] = {{Quirk::None, 100'000},       {Quirk::IgnoresRange, 100'000}, {Quirk::Chunked, 100'000},
                 {Quirk::WrongRange, 1000},    {Quirk::ErrorPage, 1000},       {Quirk::ShortRange, 50'500},
                 {Quirk::DropsHalfway, 50'500}};
    for (const auto& [quirk, length] : cases) {
        SCOPED_TRACE(static_cast<int>(quirk));
        const std::string path = m_Folder.Write("partial", m_Content.substr(0, 1000));
        m_Server.Misbehave(quirk);
        // Only a full file counts as success. With IgnoresRange the body starts again from its
        // first byte, and the file must still end at 100,000 bytes, not 101,000.
        EXPECT_EQ(Finish(Resume(path))->Succeeded(), length == m_Content.size());
        EXPECT_TRUE(Read(path) == m_Content.substr(0, length));
    }

    // Nothing is left to ask for, so the server answers 416. The total in that answer equals the
    // file's size, which tells a complete file from a bad one.
    const Transfer complete = Finish(Resume(m_Folder.Write("partial", m_Content)));
    EXPECT_EQ(complete->Status(), HttpStatus::RangeNotSatisfiable);
    EXPECT_EQ(complete->Response().Range().total, m_Content.size());
    EXPECT_TRUE(Read(m_Folder / "partial") == m_Content);
}

TEST_F(HttpTransferTest, AnAbortedTransferLeavesTheFileToTheNextOne) {
    m_Server.Misbehave(Quirk::StallsHalfway);
    const Transfer first = Resume(m_Folder / "partial");
    first->Send();
    // IsDone ends the loop if the transfer finishes early, which would otherwise spin for ever.
    while (first->BytesReceived() < 50'000 && !first->IsDone())
        std::this_thread::yield();
    EXPECT_EQ(first->Response().Header("content-length"), "100000");
    EXPECT_FLOAT_EQ(first->Progress(), 0.5f);

    // Aborting comes before the release; the other way round the second half could still arrive,
    // and the next request would not start at 50,000.
    first->Abort();
    m_Server.Release();
    EXPECT_EQ(first->Error(), "Request aborted");
    EXPECT_TRUE(Finish(Resume(m_Folder / "partial"))->Succeeded());
    EXPECT_EQ(m_Server.Requests().back().headers.at("range"), "bytes=50000-");
    EXPECT_TRUE(Read(m_Folder / "partial") == m_Content);
}

TEST_F(HttpTransferTest, AChunkReceiverGetsPiecesThatFitItsBufferUntilItRefuses) {
    // Takes a piece only if it begins with 'a'. With a buffer of three bytes, "abc" is accepted,
    // "def" is refused and "ghi" is not delivered, yet CompleteContent still follows the refusal.
    struct Taker : ChunkReceiver {
        using ChunkReceiver::ChunkReceiver;
        void ReceiveContentLengthHeader(std::uint64_t length) override { calls += std::to_string(length); }
        bool ReceiveData(Base::ByteView chunk) override {
            calls += " " + std::string(Base::AsText(chunk));
            return chunk.front() == 'a';
        }
        void CompleteContent() override { calls += " end"; }
        std::string calls;
    };
    const auto taker = std::make_shared<Taker>(std::make_shared<Base::Bytes>(3));
    EXPECT_FALSE(Finish(HttpTransfer::Create(m_Folder.Write("text", "abcdefghi"), taker))->Succeeded());
    EXPECT_EQ(taker->calls, "9 abc def end");
}

} // namespace
