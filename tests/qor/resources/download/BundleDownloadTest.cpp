/*
 * Downloads a small bundle from a local HTTP server into the cache on disk, and checks the result
 * codes, the cached files and CacheWatcher's register of them. Send starts a request that expects
 * the CRC of the fixture's content, and Finish steps frames until it is done. Requests for one
 * hash share one cache entry, so most tests are about who fills, registers or deletes that entry.
 * The watcher is started before the first request.
 */
#include "base/archive/ZipWriter.h"
#include "base/io/File.h"
#include "engine/assets/AssetBundle.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/Crc32.h"
#include "qor/resources/download/WebRequestAssetBundle.h"
#include "qor/resources/download/WebRequestHandlerAssetBundle.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

using namespace Base;
using namespace Engine;
using namespace Qor::ResourceManagement;
using namespace Testing;
using namespace testing;

namespace {

// The index and one asset are all that a loadable bundle needs here. Padding is stored
// uncompressed, so the file grows by its full length.
std::string SmallBundle(const std::string& padding = "") {
    ZipWriter archive;
    archive.Add(AssetBundle::IndexName, AsBytes(R"({"assets": ["a.txt"]})"));
    archive.Add("a.txt", AsBytes("text"));
    archive.Add("padding", AsBytes(padding), ZipWriter::Stored);
    return std::string(AsText(archive.ToBytes()));
}

/// What the calling thread has read from files, and from anything else that it read through a system call.
std::uint64_t BytesReadByThisThread() {
    const std::string io = ReadAllText("/proc/thread-self/io");
    // Skips the six characters of "rchar:"; stoull then passes over the blank and stops at the
    // line's end, so "rchar: 3000" gives 3000.
    return std::stoull(io.substr(io.find("rchar:") + 6));
}

class BundleDownloadTest : public EngineTest {
protected:
    BundleDownloadTest() { Await(CacheWatcher::Start(false), 0); }

    std::shared_ptr<WebRequest> Send(const std::string& hash, bool autoLoad = false) const {
        // The CRC is taken from m_Content, so any other bytes from the server count as a mismatch.
        auto request =
            WebRequestAssetBundle::GetAssetBundle(m_Url, hash, Crc32::Compute(AsBytes(m_Content)), autoLoad);
        request->SendWebRequest();
        return request;
    }

    static ErrorCode Finish(const std::shared_ptr<WebRequest>& request) {
        StepUntil([&] { return request->IsDone(); }, 0);
        return request->Result.Code;
    }

    // The order of these members matters: m_Url is initialised from m_Server, m_Hash and
    // m_Content, and m_Entry from m_Hash.
    HttpServer m_Server;
    const std::string m_Hash = "0123456789abcdef0123456789abcdef";
    std::string m_Content = SmallBundle();
    const std::string m_Url = m_Server.Serve("/content/01/" + m_Hash, m_Content);
    const std::string m_Entry = m_Data / ("BundleCache/" + m_Hash + "/" + m_Hash);
};

TEST_F(BundleDownloadTest, TwoRequestsFillOneRegisteredEntryThatServesWithoutTheServer) {
    // Fixes the time that is written as the second line of __info, the 10 expected below.
    Clock::DriveByHand(std::chrono::system_clock::time_point(std::chrono::seconds(10)));
    {
        const auto first = Send(m_Hash);
        // The same hash in capitals must find the same entry, which is why the server sees one
        // request.
        const auto second = Send("0123456789ABCDEF0123456789ABCDEF");
        EXPECT_EQ(Finish(first), ErrorCode::Success);
        EXPECT_EQ(Finish(second), ErrorCode::Success);
        // Without autoLoad a request only fills the cache and has no bundle to give.
        EXPECT_FALSE(WebRequestHandlerAssetBundle::GetContent(first));
    }
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    EXPECT_EQ(ReadAllBytes(m_Entry + "/__data"), ToBytes(m_Content));
    EXPECT_EQ(ReadAllText(m_Entry + "/__info"), "-1\n10\n1\n__data\n");
    EXPECT_TRUE(CacheWatcher::IsVersionCached(m_Hash));

    m_Server.Stop();
    // With the server stopped, __data alone has to be enough, and the request registers the entry
    // again.
    DeleteFile(m_Entry + "/__info");
    EXPECT_EQ(Finish(Send(m_Hash)), ErrorCode::Success);
    EXPECT_TRUE(CacheWatcher::IsVersionCached(m_Hash));
}

TEST_F(BundleDownloadTest, LoadsTheBundleWithFramesOrWithoutAndLaterFromTheCache) {
    // The first round downloads. The server is stopped at its end, so the other two, one with
    // frames and one blocking, can only read the cache.
    for (const bool blocks : {true, false, true}) {
        SCOPED_TRACE(blocks);
        const auto request = Send(m_Hash, true);
        if (blocks)
            request->WaitForComplete();
        EXPECT_EQ(Finish(request), ErrorCode::Success);
        const Handle<AssetBundle> bundle = WebRequestHandlerAssetBundle::GetContent(request);
        // The bundle is read after its request is disposed of, as it must not depend on it.
        request->Dispose();
        EXPECT_EQ(bundle->ReadFile("a.txt"), ToBytes("text"));
        bundle->Unload(true);

        m_Server.Stop();
        // Restarting the watcher makes it find the entry again from what is on disk.
        CacheWatcher::Release();
        Await(CacheWatcher::Start(false));
    }
}

TEST_F(BundleDownloadTest, AFileThatIsNoBundleFailsEvenTheBlockingWait) {
    m_Server.AnswerNext({.body = "<html>"});
    // With 0 as the CRC the page is not refused as a mismatch; it fails later, when it is opened
    // as a bundle, hence the other error code.
    const auto request = WebRequestAssetBundle::GetAssetBundle(m_Url, m_Hash, 0, true);
    request->SendWebRequest().WaitForComplete();
    EXPECT_EQ(request->Result.Code, ErrorCode::Unknown);
    EXPECT_THAT(request->Result.Error, HasSubstr(m_Entry));
    EXPECT_FALSE(WebRequestHandlerAssetBundle::GetContent(request));
}

TEST_F(BundleDownloadTest, WrongBytesAreDeletedForEveryRequestAndFetchedAgain) {
    m_Server.AnswerNext({.body = NoiseBytes(5000, 2)});
    const auto first = Send(m_Hash);
    const auto second = Send(m_Hash);
    EXPECT_EQ(Finish(first), ErrorCode::DataProcessFailed);
    EXPECT_EQ(Finish(second), ErrorCode::DataProcessFailed);
    // Both requests fail, but the shared transfer is checked and logged once.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("CRC Mismatch. Provided ")));
    EXPECT_FALSE(FolderExists(m_Entry));
    EXPECT_FALSE(CacheWatcher::Contains(m_Hash));

    // The entry is gone, so this request downloads again and now gets the right content.
    EXPECT_EQ(Finish(Send(m_Hash)), ErrorCode::Success);
    EXPECT_EQ(ReadAllBytes(m_Entry + "/__data"), ToBytes(m_Content));
}

TEST_F(BundleDownloadTest, ASharerOfWrongBytesFailsWithAReasonThoughARetryHasBegun) {
    m_Server.AnswerNext({.body = NoiseBytes(5000, 2)});
    const auto first = Send(m_Hash);
    const auto second = Send(m_Hash);
    std::shared_ptr<WebRequest> retry;
    // The retry begins inside the first request's callback and fills the same entry anew. The
    // second request must still fail for the old bytes, with a reason, and not take up the new
    // transfer.
    first->onComplete.Add([&](const RetrieveResult&) { retry = Send(m_Hash); });
    EXPECT_EQ(Finish(first), ErrorCode::DataProcessFailed);
    EXPECT_EQ(Finish(second), ErrorCode::DataProcessFailed);
    EXPECT_THAT(second->Result.Error, HasSubstr("Will not load AssetBundle"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("CRC Mismatch. Provided ")));

    EXPECT_EQ(Finish(retry), ErrorCode::Success);
    EXPECT_EQ(ReadAllBytes(m_Entry + "/__data"), ToBytes(m_Content));
}

TEST_F(BundleDownloadTest, TheMainThreadLeavesTheCrcToAWorkerWhetherItWaitsOrNot) {
    // 1,048,576 bytes of noise make a read of the whole file stand out from the small reads a
    // thread does anyway.
    const std::string content = SmallBundle(NoiseBytes(1 << 20));
    const std::uint32_t crc = Crc32::Compute(AsBytes(content));
    const std::string url = m_Server.Serve("/content/02/" + m_Hash, content);
    // The order matters, as each case starts from the cache the one before it left. The first
    // fills it, the next two use it, and the wrong CRC of the fourth deletes the entry. The fifth
    // fails as well, so the sixth downloads again.
    const struct {
        bool isCached;
        bool blocks;
        std::uint32_t expected;
    } cases[] = {{false, false, crc},    {true, false, crc},     {true, true, crc},
                 {true, false, crc + 1}, {false, true, crc + 1}, {false, true, crc}};
    for (const auto& [isCached, blocks, expected] : cases) {
        SCOPED_TRACE(testing::Message() << isCached << blocks << (expected == crc));
        EXPECT_EQ(CacheWatcher::IsVersionCached(m_Hash), isCached);
        const std::uint64_t before = BytesReadByThisThread();
        const auto request = WebRequestAssetBundle::GetAssetBundle(url, m_Hash, expected, true);
        request->SendWebRequest();
        if (blocks) {
            request->WaitForComplete();
            EXPECT_TRUE(request->IsDone());
        }
        EXPECT_EQ(Finish(request), expected == crc ? ErrorCode::Success : ErrorCode::DataProcessFailed);
        Step(); // What still watches the check after the blocking wait has ended it.
        // A single pass over the file on this thread would read four times this limit.
        EXPECT_LT(BytesReadByThisThread() - before, content.size() / 4);

        const Handle<AssetBundle> bundle = WebRequestHandlerAssetBundle::GetContent(request);
        EXPECT_EQ(!!bundle, expected == crc);
        if (bundle)
            bundle->Unload(true);
        else
            EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("CRC Mismatch. Provided ")));
        EXPECT_EQ(FolderExists(m_Entry), expected == crc);
    }
}

TEST_F(BundleDownloadTest, ABadHashTouchesNothing) {
    // The third is 32 characters long like a real hash, 3 for "../" and 29 of m_Hash, so its
    // length alone cannot give it away. The last has 33.
    for (const std::string& hash :
         {std::string(), std::string("../.."), "../" + m_Hash.substr(3), m_Hash + "0"}) {
        SCOPED_TRACE(hash);
        EXPECT_EQ(Finish(Send(hash)), ErrorCode::Unknown);
        EXPECT_THAT(TakeErrors(), ElementsAre(EndsWith("is not a bundle hash.")));
    }
    EXPECT_THAT(m_Server.Requests(), IsEmpty());
    // Not even a folder may be created for a refused hash.
    EXPECT_TRUE(std::filesystem::is_empty(m_Data.Path()));
}

TEST_F(BundleDownloadTest, AnEntryIsRegisteredThoughItsRequestMissedTheEndOfTheTransfer) {
    const auto request = Send(m_Hash);
    request->Pause();
    // A second request with the same address and target file completes the transfer while the
    // first is paused. The data is then there but not registered, as registering is left to the
    // bundle request.
    const auto plain = WebRequest::Get(m_Url, request->LocalPath);
    plain->SendWebRequest().WaitForComplete();
    EXPECT_FALSE(CacheWatcher::IsVersionCached(m_Hash));

    // No frame runs between this and the checks, so resuming must itself notice the finished
    // transfer and register the entry.
    request->Resume();
    EXPECT_EQ(request->Result.Code, ErrorCode::Success);
    EXPECT_TRUE(CacheWatcher::IsVersionCached(m_Hash));
}

} // namespace
