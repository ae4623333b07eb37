/*
 * Drives downloads against a local HTTP server that can be told to misbehave, from request handles
 * down to the ranged handler that writes the file. Bytes gather in a "_tmp" file beside the
 * target, and a later request goes on from what that file holds. Handles made for the same URL and
 * path share one transfer, so the tests stop one handle and watch what the other still hears.
 * Logged errors pile up until TakeErrors collects them, which is why expected failures are
 * followed by it.
 */
#include "base/Error.h"
#include "engine/assets/BundleCache.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/DownloadHandlerFileRange.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/download/WebRequest.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"
#include "support/Process.h"

#include <csignal>
#include <fstream>

using namespace Engine;
using namespace Qor::ResourceManagement;
using namespace Testing;

namespace {

class WebRequestTest : public EngineTest {
protected:
    // The request is taken by value so that the coroutine's own copy keeps it alive across the
    // wait. One test calls this without Await and relies on the call itself to send the request.
    // The result stays readable after Dispose.
    static Task<ErrorCode> Fetch(std::shared_ptr<WebRequest> request) {
        co_await request->SendWebRequest();
        request->Dispose();
        co_return request->Result.Code;
    }
    ErrorCode Fetch() { return Await(Fetch(WebRequest::Get(m_Url, m_Path))); }

    // A file that cannot be opened reads as empty, so a missing target counts as not exact.
    bool IsExact() const {
        std::ifstream file(m_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator(file), {}) == m_Content;
    }

    // Members are initialised in the order of their declaration: m_Url needs both the server and
    // the content, so it must stay below them.
    HttpServer m_Server;
    const std::string m_Content = NoiseBytes(100'000);
    const std::string m_Url = m_Server.Serve("/file", m_Content);
    const std::string m_Path = m_Data / "folder/file";
};

TEST_F(WebRequestTest, EndsExactOrFailsAndThenResumes) {
    // Each case pairs a server fault with a partial file already on disk. A partial of all 100000
    // bytes succeeds, while one of 100004 is longer than the content, so its first fetch fails and
    // the next one has to recover.
    const struct {
        Quirk quirk;
        std::string partial;
        bool succeeds;
    } cases[] = {{Quirk::IgnoresRange, "stale", true},
                 {Quirk::Chunked, "", true},
                 {Quirk::None, m_Content, true},
                 {Quirk::None, m_Content + "more", false},
                 {Quirk::ErrorPage, m_Content.substr(0, 9), false},
                 {Quirk::WrongRange, m_Content.substr(0, 9), false},
                 {Quirk::ShortRange, "", false},
                 {Quirk::DropsHalfway, "", false}};
    for (const auto& [quirk, partial, succeeds] : cases) {
        SCOPED_TRACE(static_cast<int>(quirk));
        std::filesystem::remove(m_Path);
        m_Data.Write("folder/file_tmp", partial);
        // A quirk is spent on one answer, so the second fetch below meets a server that behaves.
        m_Server.Misbehave(quirk);
        EXPECT_EQ(Fetch(), succeeds ? ErrorCode::Success : ErrorCode::Unknown);
        EXPECT_TRUE(succeeds || Fetch() == ErrorCode::Success);
        EXPECT_TRUE(IsExact());
        // The chunked answer succeeds and yet logs one error, as each failing case does; the other
        // two successes log nothing.
        EXPECT_EQ(TakeErrors().size(), succeeds && quirk != Quirk::Chunked ? 0u : 1u);
    }

    // Writes to /dev/full fail for lack of space. create_symlink throws if the name is taken, so
    // the last case must have left no partial file behind.
    std::filesystem::create_symlink("/dev/full", m_Path + "_tmp");
    EXPECT_EQ(Fetch(), ErrorCode::DiskFull);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(WebRequestTest, ASharedTransferOutlivesACancelAndResumesAfterAPause) {
    m_Server.Misbehave(Quirk::StallsHalfway);
    const auto first = WebRequest::Get(m_Url, m_Path);
    const auto second = WebRequest::Get(m_Url, m_Path);
    const auto cancelled = Fetch(first);
    const auto finished = Fetch(second);
    // Half of the content has arrived and the server stalls, so both handles are still in the
    // middle of the shared transfer when the first is cancelled.
    StepUntil([&] { return second->Progress() == 0.5f; });
    first->Cancel();
    // The result is read without another step: Cancel itself ends the waiting coroutine.
    EXPECT_EQ(cancelled.Result(), ErrorCode::UserCancel);
    EXPECT_EQ(m_Server.Requests().size(), 1u);

    // Pausing the remaining handle gives up the stalled connection, and resuming asks for the
    // rest: half of 100000 bytes is on disk, so the range starts at 50000.
    second->Pause();
    second->Resume();
    second->WaitForComplete();
    EXPECT_EQ(finished.Result(), ErrorCode::Success);
    EXPECT_EQ(m_Server.Requests().back().headers.at("range"), "bytes=50000-");
    EXPECT_TRUE(IsExact());
}

TEST_F(WebRequestTest, AHandleCancelledDuringARaiseHearsThatProgressAndFinishButNotThatCompletion) {
    enum Event { Progress, Complete, Finish };
    for (const Event cancelledIn : {Progress, Complete, Finish}) {
        SCOPED_TRACE(cancelledIn);
        std::filesystem::remove(m_Path);
        const auto first = DownloadTask::Get(m_Url, m_Path);
        const auto second = DownloadTask::Get(m_Url, m_Path);
        std::vector<Event> heard;
        // Acts once per round, since second is no longer active afterwards. Clearing after the
        // cancel leaves in heard just what second is told from then on.
        const auto cancelSecondIn = [&](Event event) {
            if (event == cancelledIn && second->IsActive()) {
                second->Cancel();
                heard.clear();
            }
        };
        first->onProgress = [&](float progress) {
            if (progress == 1)
                cancelSecondIn(Progress);
        };
        first->onComplete = [&](bool) { cancelSecondIn(Complete); };
        first->onDownloadFinished = [&] { cancelSecondIn(Finish); };
        second->onProgress = [&](float progress) {
            if (progress == 1)
                heard.push_back(Progress);
        };
        second->onComplete = [&](bool) { heard.push_back(Complete); };
        second->onDownloadFinished = [&] { heard.push_back(Finish); };
        first->Run();
        second->Run();
        StepUntil([&] { return first->IsDone(); });
        EXPECT_EQ(first->Result().Code, ErrorCode::Success);
        // This relies on first's callback being raised before second's. Cancelled in Progress,
        // second still hears that progress and nothing later; cancelled in Finish, it hears that
        // finish; cancelled in Complete, it hears nothing.
        EXPECT_EQ(heard, cancelledIn == Complete ? std::vector<Event>() : std::vector{cancelledIn});
    }
}

TEST_F(WebRequestTest, ARequestStoppedWhileItsSharedTransferFinishesDoesNotFinish) {
    enum Stop { Pause, Cancel, Dispose };
    for (const Stop stop : {Pause, Cancel, Dispose}) {
        SCOPED_TRACE(stop);
        std::filesystem::remove(m_Path);
        const auto first = WebRequest::Get(m_Url, m_Path);
        const auto second = WebRequest::Get(m_Url, m_Path);
        int completions = 0;
        // The shared transfer has just ended for first when this runs, so second is stopped before
        // its own finish is due.
        first->onFinished.Add([&] {
            if (stop == Pause)
                second->Pause();
            else if (stop == Cancel)
                second->Cancel();
            else
                second->Dispose();
        });
        second->onComplete.Add([&](const RetrieveResult& result) {
            EXPECT_EQ(result.Code, ErrorCode::Success);
            ++completions;
        });
        first->SendWebRequest();
        second->SendWebRequest();
        StepUntil([&] { return first->IsDone(); });
        // One more frame, in which a completion wrongly left pending for second would show.
        Step();
        EXPECT_FALSE(second->IsDone());
        EXPECT_EQ(completions, 0);

        second->Resume();
        // The transfer is already over, so a paused request finishes inside Resume, without a
        // step. A cancelled or disposed one is not revived.
        EXPECT_EQ(second->IsDone(), stop == Pause);
        EXPECT_EQ(completions, stop == Pause ? 1 : 0);
    }
}

TEST_F(WebRequestTest, GoesOnFromWhereAKilledProcessStopped) {
    m_Server.Misbehave(Quirk::StallsHalfway);
    // The child kills itself at half progress. Its own exit codes, 1 when its frames run out and 2
    // for a wrong argument count, would fail the check below.
    const auto killed = RunCommand("exec " + BuildPath("bin/dying_downloader") + " " + m_Url + " " + m_Path);
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
    EXPECT_FALSE(std::filesystem::exists(m_Path));

    const auto request = WebRequest::Get(m_Url, m_Path);
    std::vector<float> reports;
    request->onProgress.Add([&](float progress) { reports.push_back(progress); });
    EXPECT_EQ(Await(Fetch(request)), ErrorCode::Success);
    EXPECT_EQ(m_Server.Requests().back().headers.at("range"), "bytes=50000-");
    // The bytes left by the killed process count at once, so the first report is 50000 / 100000
    // and not a value near zero.
    EXPECT_EQ(reports.front(), 0.5f);
    EXPECT_EQ(reports.back(), 1.0f);
    EXPECT_TRUE(IsExact());
}

TEST_F(WebRequestTest, ASilentServerIsLeftOnCancelAndAnUntrustedOneIsRefused) {
    m_Server.Misbehave(Quirk::Silent);
    const auto silent = WebRequest::Get(m_Url, m_Path);
    const WebRequestAsyncOperation operation = silent->SendWebRequest();
    // Waits until the server has the request, so the cancel meets a transfer that is waiting for
    // an answer.
    StepUntil([&] { return !m_Server.Requests().empty(); });
    silent->Cancel();
    // Same URL and path as the cancelled request: that one must not hold up or spoil a new fetch.
    EXPECT_EQ(Fetch(), ErrorCode::Success);
    EXPECT_EQ(silent->Result.Error, "Player Cancelled.");
    EXPECT_FALSE(operation.isDone());
    EXPECT_THROW(silent->SendWebRequest(), Base::InvalidOperationError);

    HttpServer impostor(HttpServer::Security::UntrustedCertificate);
    EXPECT_EQ(Await(Fetch(WebRequest::Get(impostor.Serve("/file", "evil"), m_Path))), ErrorCode::Unknown);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("certificate")));
    // The refused download had the same target, which must still hold the content fetched above.
    EXPECT_TRUE(IsExact());
}

TEST_F(WebRequestTest, ADroppedRequestRunsToItsEndAndOnDemandThenFetchesNothing) {
    std::vector<std::string> events;
    const auto send = [&] {
        // The one handle dies with this call, so the request has to keep itself alive until its
        // events are raised.
        const auto request = WebRequest::Get(m_Url, m_Path);
        request->SetBehaviour(RetrieveBehaviour::OnDemand);
        request->onFinished.Add([&] { events.emplace_back("finished"); });
        request->onComplete.Add([&](const RetrieveResult& result) { events.push_back(result.Target); });
        request->SendWebRequest();
    };
    send();
    StepUntil([&] { return !events.empty(); });
    // The file is there now, so OnDemand raises both events inside SendWebRequest; no step follows
    // before they are checked.
    send();
    EXPECT_THAT(events, testing::ElementsAre("finished", m_Url, "finished", m_Url));
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_TRUE(IsExact());
}

TEST_F(WebRequestTest, AnEntryIsCachedFromItsRegistrationUntilItExpires) {
    const std::string hash = "0123456789abcdef0123456789abcdef";
    m_Data.Write("BundleCache/" + hash + "/" + hash + "/__data", "bundle");
    Await(CacheWatcher::Start(false));
    EXPECT_TRUE(CacheWatcher::Exists(hash));
    EXPECT_FALSE(CacheWatcher::Contains("other"));
    // Being found by the scan is not enough: the version counts as cached once BundleCache has it
    // registered.
    EXPECT_FALSE(CacheWatcher::IsVersionCached(hash));

    BundleCache::Register(hash, Hash128::Parse(hash));
    BundleCache::SetExpirationDelay(std::chrono::seconds(10));
    const auto request =
        WebRequest::Get(m_Url, DownloadUtil::GetCacheFilePath(m_Server.Url("/" + hash), hash));
    request->SetBehaviour(RetrieveBehaviour::VersionCache);
    EXPECT_TRUE(request->SendWebRequest().isDone());
    EXPECT_TRUE(CacheWatcher::IsVersionCached(hash));

    // Moving the clock by 20 seconds takes the entry past its delay of 10.
    Clock::AdvanceByHand(20);
    BundleCache::SetExpirationDelay(std::chrono::seconds(10));
    EXPECT_FALSE(CacheWatcher::IsVersionCached(hash));
    // A hash that does not parse is replaced by 32 zeros, so the dots never become part of the
    // path.
    EXPECT_THAT(DownloadUtil::GetCacheFolder(m_Url, "../.."),
                testing::EndsWith("/file/" + std::string(32, '0')));
}

TEST_F(WebRequestTest, TheRangedHandlerStoresOnlyWhatContinuesItsFile) {
    for (const Quirk quirk : {Quirk::None, Quirk::IgnoresRange, Quirk::ErrorPage}) {
        SCOPED_TRACE(static_cast<int>(quirk));
        m_Data.Write("folder/file", m_Content.substr(0, 500));
        m_Server.Misbehave(quirk);
        const auto transfer = HttpTransfer::Create(m_Url);
        const auto handler = std::make_shared<DownloadHandlerFileRange>(m_Path, *transfer);
        transfer->SetReceiver(handler);
        transfer->Send();
        transfer->Wait();
        // From 500 bytes on disk, a ranged answer is appended and a full answer replaces them,
        // both ending exact. An error page must leave the 500 bytes as they were.
        if (quirk == Quirk::ErrorPage) {
            EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::EndsWith("response code: 503")));
            EXPECT_EQ(std::filesystem::file_size(m_Path), 500u);
        } else {
            EXPECT_TRUE(transfer->Succeeded() && IsExact());
            EXPECT_EQ(handler->FileSize, m_Content.size());
        }
    }
}

TEST_F(WebRequestTest, TheRangedHandlerLogsALengthItCannotReadAndKeepsTheTransfersOwn) {
    // The last value is 2 to the power of 64, one more than an unsigned 64-bit number can hold.
    // The first is the one that parses: 500 bytes on disk plus 1500 to come give 2000.
    for (const std::string header : {"1500", "abc", "-1", " 1500", "18446744073709551616"}) {
        SCOPED_TRACE(header);
        m_Data.Write("folder/file", m_Content.substr(0, 500));
        const auto transfer = HttpTransfer::Create(m_Url);
        DownloadHandlerFileRange handler(m_Path, *transfer);
        handler.Begin({.status = HttpStatus::PartialContent,
                       .headers = {{"Content-Range", "bytes 500-1999/2000"}, {"Content-Length", header}}});
        if (header == "1500") {
            EXPECT_EQ(handler.FileSize, 2000u);
            continue;
        }
        // The length known to the transfer makes up for the unreadable header, and 500 + 1500
        // again gives 2000.
        handler.ReceiveContentLengthHeader(1500);
        EXPECT_EQ(handler.FileSize, 2000u);
        const std::string expected = "获取文件长度失败,contentLengthStr:" + header + ", The text \"" +
                                     header + "\" is not an unsigned 64-bit decimal number.\r\n";
        const std::vector<std::string> errors = TakeErrors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_THAT(errors[1], testing::StartsWith(expected));
        EXPECT_GT(errors[1].size(), expected.size() + 1);
    }
}

} // namespace
