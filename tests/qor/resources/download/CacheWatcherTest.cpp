/*
 * Tests the index of cached bundles: how a scan of the BundleCache folder merges with marks made
 * while it runs, and which ways of ending leave the index valid. The watcher's state is static, so
 * the second test calls Release between most of its stages to start from nothing.
 */
#include "base/io/File.h"
#include "engine/core/Preferences.h"
#include "qor/resources/download/CacheWatcher.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Qor::ResourceManagement;

namespace {

using CacheWatcherTest = Testing::EngineTest;

TEST_F(CacheWatcherTest, MergesItsScanWithTheMarksMadeMeanwhileAndHealsItself) {
    const std::string data = m_Data.Write("BundleCache/h1/h1/__data", "whole");
    m_Data.Write("BundleCache/h2/h2/__data_tmp", "part");
    const Task<> start = CacheWatcher::Start(false);
    // Until the scan ends, Contains answers true even for h3, which has no folder, while Exists
    // answers false even for the marked h4.
    EXPECT_TRUE(CacheWatcher::Contains("h3"));
    CacheWatcher::MarkCached("h4");
    EXPECT_FALSE(CacheWatcher::Exists("h4"));

    Await(start);
    // h2 has just a __data_tmp file, so it is contained but does not exist.
    EXPECT_TRUE(CacheWatcher::Exists("h1") && CacheWatcher::Exists("h4") && CacheWatcher::Contains("h2"));
    EXPECT_FALSE(CacheWatcher::Exists("h2") || CacheWatcher::Contains("h3"));

    Base::DeleteFile(data);
    std::string hash;
    bool dataExists = true;
    EXPECT_FALSE(CacheWatcher::IsVersionCached(data, hash, dataExists) || dataExists);
    EXPECT_EQ(hash, "h1");
    EXPECT_FALSE(CacheWatcher::Exists("h1"));
}

TEST_F(CacheWatcherTest, IsValidOnlyAfterAScanThatRanToItsEnd) {
    const auto failed = testing::ElementsAre(testing::StartsWith("[CacheWatcher] InitFromCache failed: "));
    const Task<> first = CacheWatcher::Start(false);
    const Task<> second = CacheWatcher::Start(false);
    EXPECT_FALSE(second.IsDone()); // It waits for the scan under way.
    Await(second);
    EXPECT_TRUE(first.IsDone() && CacheWatcher::Valid());

    CacheWatcher::Release();
    const Task<> stopped = CacheWatcher::Start(false);
    CacheWatcher::Stop();
    Await(stopped);
    CacheWatcher::MarkCached("h1");
    // A stopped scan still makes the watcher ready, but a later mark is not found by Exists.
    EXPECT_TRUE(CacheWatcher::Ready() && !CacheWatcher::Valid() && !CacheWatcher::Exists("h1"));
    EXPECT_THAT(TakeErrors(), failed);

    CacheWatcher::Release();
    const Task<> released = CacheWatcher::Start(false);
    CacheWatcher::Release();
    Await(released);
    EXPECT_FALSE(CacheWatcher::Ready());
    EXPECT_THAT(TakeErrors(), failed);

    Preferences::SetInt("CacheWatcherCollectSync", 1);
    EXPECT_TRUE(CacheWatcher::Start(false).IsDone() && CacheWatcher::Valid());

    CacheWatcher::Release();
    // CacheWatcherCollectSync is still 1, so this start has failed by the time it returns.
    m_Data.Write("BundleCache", "not a folder");
    CacheWatcher::Start(false).Forget();
    EXPECT_TRUE(CacheWatcher::Ready() && !CacheWatcher::Valid());
    EXPECT_THAT(TakeErrors(), failed);

    CacheWatcher::Release();
    Application::Facts().platform = Platform::Ios;
    CacheWatcher::Start(false).Forget();
    EXPECT_TRUE(CacheWatcher::Ready() && !CacheWatcher::Valid());
}

} // namespace
