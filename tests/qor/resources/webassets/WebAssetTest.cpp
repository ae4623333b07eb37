/*
 * Runs the web asset manager and its disk cache against a local HTTP server. The fixture sets up
 * the thread manager before it launches the asset manager, and Load steps frames until its
 * callback has run. A relaunch saves the manifest and destroys the manager's owner, so that what
 * follows has to come from disk or from the server. The number of requests, or a stopped server,
 * tells those two apart.
 */
#include "base/io/File.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/scheduling/ThreadMgr.h"
#include "qor/resources/webassets/WebAssetManager.h"
#include "qor/resources/webassets/WebAssetsCaching.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

#include <future>

using namespace Base;
using namespace Engine;
using namespace Qor;
using namespace Testing;
using namespace testing;

namespace {

class WebAssetTest : public EngineTest {
protected:
    WebAssetTest() {
        ThreadMgr::Init();
        FrameLoop::On(FramePhase::FixedUpdate).Add(&ThreadMgr::FixedUpdate);
        Launch();
    }

    static void Launch() {
        const auto start =
            WebAssetManager::Instance()->StartRoutine(WebAssetManager::Instance()->Initialize());
        StepUntil([&] { return start->IsDone(); });
    }

    /// Leaves nothing in memory.
    static void Relaunch() {
        // Saving comes first, so that the next launch finds the current versions in the manifest
        // file.
        WebAssetsCaching::SaveManifest();
        DestroyNow(WebAssetManager::Instance()->Owner());
        Launch();
    }

    template <class T = WebAssetText>
    static std::shared_ptr<T> Load(const std::string& url, const std::string& version = "1") {
        // The callback refers to this local, so Load must not return before it has run.
        bool isDone = false;
        auto asset =
            WebAssetManager::Instance()->LoadAsset<T>(url, version, [&](WebAsset&) { isDone = true; });
        StepUntil([&] { return isDone; });
        return asset;
    }

    /// Notes "<label>=<text>" when it is called back.
    void Ask(const std::string& label, const std::string& version) {
        WebAssetManager::Instance()->LoadAsset<WebAssetText>(m_Url, version, [this, label](WebAsset& asset) {
            m_Calls.push_back(label + "=" + dynamic_cast<WebAssetText&>(asset).text);
        });
    }

    // Must stand before m_Url, whose initializer already serves a page from it.
    HttpServer m_Server;
    const std::string m_Url = m_Server.Serve("/news.txt", "héllo");
    std::vector<std::string> m_Calls;
};

TEST_F(WebAssetTest, ATextAndAPictureComeFromTheCacheAfterARelaunch) {
    const std::string png(AsText(Create<Texture>(3, 5)->EncodePng()));
    const std::string pictureUrl = m_Server.Serve("/a.png", png);
    Load(m_Url);
    Load<WebAssetTexture>(pictureUrl);
    Relaunch();
    m_Server.Stop();

    EXPECT_EQ(Load(m_Url)->text, "héllo");
    const auto picture = Load<WebAssetTexture>(pictureUrl);
    EXPECT_EQ(picture->texture->Height(), 5);
    EXPECT_EQ(AsText(*picture->data), png);

    Handle<Texture> texture;
    WebAssetsCaching::LoadTexture(pictureUrl, [&](Handle<Texture> loaded) { texture = std::move(loaded); });
    StepUntil([&] { return texture != nullptr; });
    EXPECT_EQ(texture->Width(), 3);
    // The address was just loaded as a text, so asking for it as a picture throws.
    EXPECT_THROW(Load<WebAssetTexture>(m_Url), InvalidCastError);
}

TEST_F(WebAssetTest, QuittingSavesTheManifestWithTheWritesStillUnderWay) {
    Load(m_Url, "7");
    // No frame is stepped after Load, so Shutdown itself has to see the pending writes and the
    // manifest through.
    Application::Shutdown();
    WebAssetsCachingManifest saved;
    saved.Read(ReadAllBytes(m_Data / "WebAssets/WebAssetsManifest"));
    EXPECT_TRUE(saved.IsVersionCached(m_Url, "7"));
}

TEST_F(WebAssetTest, EqualVersionsShareALoadAndAnotherWaitsForIt) {
    // Only the first answer is "old". One download of version 1 serves a and c, while b and d wait
    // and share the second. With version 2 in memory, e is called back inside Ask, before another
    // frame is stepped.
    m_Server.AnswerNext({.body = "old"});
    Ask("a", "1");
    Ask("b", "2");
    Ask("c", "1");
    Ask("d", "2");
    StepUntil([&] { return m_Calls.size() == 4; });
    Ask("e", "2");
    EXPECT_THAT(m_Calls, ElementsAre("a=old", "c=old", "b=héllo", "d=héllo", "e=héllo"));

    Relaunch();
    // The cache keeps one version per address: 2 has replaced 1.
    EXPECT_FALSE(WebAssetsCaching::IsVersionCached(m_Url, "1"));
    EXPECT_EQ(Load(m_Url, "2")->text, "héllo");
    EXPECT_EQ(m_Server.Requests().size(), 2u);
}

TEST_F(WebAssetTest, AFailureCallsBackAndCanBeRetriedFromTheCallback) {
    m_Server.Misbehave(Quirk::ErrorPage);
    WebAssetManager::Instance()->LoadAsset<WebAssetText>(m_Url, "1", [&](WebAsset& asset) {
        EXPECT_EQ(asset.state, WebAssetState::DownloadFailed);
        EXPECT_FALSE(asset.data);
        // The retry has the address and version of the load that just failed, and must start a new
        // download instead of joining that one.
        Ask("retry", "1");
    });
    StepUntil([&] { return !m_Calls.empty(); });
    EXPECT_THAT(m_Calls, ElementsAre("retry=héllo"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("[WebAsset] Failed to download asset " + m_Url + ": "),
                                          "[WebAsset] Try to write a unloaded asset to caching."));

    EXPECT_EQ(Load<WebAssetTexture>(m_Server.Serve("/a.png", "<html>"))->state,
              WebAssetState::DownloadFailed);
    EXPECT_THAT(TakeErrors(), SizeIs(2));
}

TEST_F(WebAssetTest, UrlsThatShareAFileNeverGetEachOthersBytes) {
    // Slashes become dots in file names, so both paths end in ".a.b.txt" and the second write
    // replaces the first. After the relaunch dotted comes from disk, and slashed costs the third
    // request.
    const std::string slashed = m_Server.Serve("/a/b.txt", "slashed");
    const std::string dotted = m_Server.Serve("/a.b.txt", "dotted");
    Load(slashed);
    Load(dotted);
    Relaunch();
    EXPECT_EQ(Load(dotted)->text, "dotted");
    EXPECT_EQ(Load(slashed)->text, "slashed");
    EXPECT_EQ(m_Server.Requests().size(), 3u);
}

TEST_F(WebAssetTest, ALostCacheFileIsDownloadedAgain) {
    Load(m_Url);
    Relaunch();
    // The manifest still lists the version, so the loss shows only when the file is read: one
    // error, then a download that fills the cache again.
    DeleteFile(WebAssetsCaching::GetAssetPath(m_Url));
    EXPECT_EQ(Load(m_Url)->text, "héllo");
    EXPECT_THAT(TakeErrors(), SizeIs(1));
    Relaunch();
    EXPECT_EQ(AsText(WebAssetsCaching::LoadFromCache(m_Url)), "héllo");
}

TEST_F(WebAssetTest, WhatCannotBeCachedStillLoads) {
    const std::string longUrl = m_Server.Serve("/" + std::string(300, 'x'), "long");
    EXPECT_EQ(Load(m_Url, "")->text, "héllo");
    EXPECT_EQ(Load(longUrl)->text, "long");
    Relaunch();
    EXPECT_THAT(TakeErrors(), ElementsAre("[WebAssetsCaching] Illegal arguments.", HasSubstr("too long")));
    EXPECT_FALSE(WebAssetsCaching::IsVersionCached(longUrl, "1"));
    EXPECT_THAT(ListFiles(WebAssetsCaching::CachingPath()), SizeIs(1));
}

TEST_F(WebAssetTest, TheLastOfManyWritesStaysUntilTheCacheIsCleared) {
    for (int i = 0; i < 10; ++i)
        WebAssetsCaching::WriteCache("s://h/p", std::to_string(i), "text " + std::to_string(i));
    // The file is read straight after this call and must hold the last text, so the call has to
    // wait for the ten writes.
    WebAssetsCaching::SaveManifest();
    EXPECT_TRUE(WebAssetsCaching::IsVersionCached("s://h/p", "9"));
    EXPECT_EQ(ReadAllText(m_Data / "WebAssets/s...h.p"), "text 9");

    std::promise<std::optional<std::string>> text;
    WebAssetsCaching::LoadText("s://h/p", [&](auto loaded) { text.set_value(std::move(loaded)); });
    // Blocks without stepping frames, so it would hang if the callback needed one.
    EXPECT_EQ(text.get_future().get(), "text 9");

    // With the argument the version is forgotten but one file stays; the call without it empties
    // the directory.
    WebAssetsCaching::ClearCache(3600);
    EXPECT_FALSE(WebAssetsCaching::IsVersionCached("s://h/p", "9"));
    EXPECT_THAT(ListFiles(WebAssetsCaching::CachingPath()), SizeIs(1));
    WebAssetsCaching::ClearCache();
    EXPECT_THAT(ListFiles(WebAssetsCaching::CachingPath()), IsEmpty());
}

} // namespace
