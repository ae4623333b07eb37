/*
 * Loads bundles that each test has published itself, then checks reference counts, sweeps, error
 * texts and extracted files. Release 1 ends up in the package and release 2 on the server, so a
 * test picks where a bundle comes from by the number it publishes under. One fixture drives
 * BundleManager directly; the other installs a package, runs the text extractor over it and looks
 * at the copies in the data folder. Publishing, and any damage to a catalogue's bundles, comes
 * before the load that should meet it.
 */
#include "BundleTest.h"
#include "base/io/File.h"
#include "engine/assets/TextAsset.h"
#include "qor/resources/bundle/BundleKinds.h"
#include "qor/resources/extract/BundleTextAssetExtractor.h"
#include "support/AllocationCounter.h"
#include "support/Process.h"

#include <csignal>

using namespace Base;
using namespace Engine;
using namespace Qor::ResourceManagement;
using testing::Contains;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

/// A template that depends on these bundles' templates.
std::string Needs(std::initializer_list<const char*> bundles) {
    // Needs({"b", "c"}) gives a "links" array of two objects, naming Assets/b.prefab and
    // Assets/c.prefab, which makes bundles b and c dependencies.
    Json::Array links;
    for (const char* bundle : bundles)
        links.push_back(Json::Object{{"asset", Format("Assets/{0}.prefab", bundle)}});
    return Json(Json::Object{{"links", links}}).ToString();
}

class HandleTest : public Testing::BundleTest {
protected:
    /// With an empty package, and the server's catalogue live though none of its bundles is cached.
    void StartWithHosted(const Files& files) {
        // None of the tests asks for base, so every bundle they do ask for has to come from
        // release 2.
        Release(1, {{"base.txt", ""}});
        Release(2, files);
        StartAndPull();
        // Has to precede the pull, which is asked for on-demand sources alone.
        BundleSourceMgr::Remote()->sources[0]->update_type = UpdateType::UpdateOnDemand;
        Await(BundleManager::PullAndMergeBundleManifest({UpdateType::UpdateOnDemand}));
    }
};

TEST_F(HandleTest, SharedAndCircularDependenciesLoadOnceAndLiveWhileMarked) {
    // The links form a cycle: a needs b and c, b needs c, and c needs a again. Nothing links to
    // lone.
    Release(1, {{"a.prefab", Needs({"b", "c"})},
                {"b.prefab", Needs({"c"})},
                {"c.prefab", Needs({"a"})},
                {"lone.txt", "x"}});
    Await(Qor::ResourceMgr::Init());
    const auto root = BundleManager::LoadBundleAsync("a", true);
    EXPECT_EQ(BundleManager::LoadBundle("a", true), root);
    const auto text = BundleManager::LoadBundle("lone", true)->LoadAsset<TextAsset>("Assets/lone.txt");
    // a was asked for twice and has 2. c is named by both a and b and still has 1, so references
    // do not simply count links.
    EXPECT_EQ(root->references(), 2);
    EXPECT_EQ(BundleManager::FindBundle("b")->references(), 1);
    EXPECT_EQ(BundleManager::FindBundle("c")->references(), 1);

    // Only the root is marked, yet b and c survive with it, which leaves three bundles. The
    // unmarked lone goes and takes its text asset along, so the handle turns false.
    root->GCMark();
    BundleManager::Sweep();
    EXPECT_FALSE(text);
    EXPECT_THAT(FindObjects<AssetBundle>(), SizeIs(3));
    // A mark lasts for one sweep: it is set again here for the sweep that must not allocate, and
    // the unmarked sweep after that removes the whole cycle.
    root->GCMark();
    EXPECT_EQ(Testing::CountAllocations(&BundleManager::Sweep), 0u);
    BundleManager::Sweep();
    EXPECT_THAT(FindObjects<AssetBundle>(), SizeIs(0));
}

TEST_F(HandleTest, ABlockingRequestFinishesADownloadWithoutAFrame) {
    StartWithHosted({{"a.prefab", Needs({"b"})}, {"b.prefab", "{}"}, {"c.txt", "text"}});
    BundleManager::LoadBundleAsync("a", true);
    // No frame has run since the asynchronous request, so the blocking call must complete that
    // pending download itself, b included.
    EXPECT_TRUE(BundleManager::LoadBundle("a", true)->assetBundle());
    EXPECT_TRUE(BundleManager::FindBundle("b")->assetBundle());

    const auto text = BundleManager::LoadBundle("c", true)->LoadAsset<TextAsset>("Assets/c.txt");
    // With false, assets already loaded stay: the text is still readable once no bundle object is
    // left.
    BundleManager::UnloadAllBundles(false);
    Step(2);
    EXPECT_EQ(text->Text(), "text");
    EXPECT_THAT(FindObjects<AssetBundle>(), SizeIs(0));
}

TEST_F(HandleTest, AFailedDependencyFailsItsParentWhichStillUnloads) {
    StartWithHosted({{"a.prefab", Needs({"b"})}, {"b.prefab", "{}"}});
    const std::string hash = BundleManager::GetBundleHash("b");
    // Content lies in a folder named after the first two characters of its hash. The catalogue
    // still lists b, so the failure appears only when b is fetched.
    DeleteFile(m_Work / ("server/android/content/" + hash.substr(0, 2) + "/" + hash));
    const auto bundle = BundleManager::LoadBundleAsync("a", true);
    // Waits for a's own file to be opened too, as b has none. Otherwise the sweep below would have
    // nothing to unload.
    StepUntil([&] { return bundle->isDone() && FindObjects<AssetBundle>().size() == 1; }, 0);

    EXPECT_EQ(bundle->error(), "Failed to load dependency: b, b LoadFromFileAsync failed");
    EXPECT_FALSE(bundle->assetBundle());
    EXPECT_THAT(TakeErrors(), Contains("b").Times(1));
    BundleManager::Sweep();
    EXPECT_THAT(FindObjects<AssetBundle>(), SizeIs(0));
}

TEST_F(HandleTest, DamagedAndUnknownBundlesFailWithAnError) {
    Release(1, {{"a.txt", "a"}, {"b.txt", "b"}});
    for (const std::string name : {"a", "b"})
        m_Package.Write("streaming-assets/AssetBundles/" + name, "PK and then nothing");
    Await(Qor::ResourceMgr::Init());

    EXPECT_EQ(BundleManager::LoadBundle("a", true)->error(), "a LoadFromFile failed");
    EXPECT_EQ(BundleManager::LoadBundle("unknown", true)->error(), "unknown LoadFromFile failed");
    const auto polled = BundleManager::LoadBundleAsync("b", true);
    polled->WaitForComplete();
    EXPECT_EQ(polled->error(), "b LoadFromFileAsync failed");
    // Three loads fail but two log this: unknown has no file that could be opened.
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Cannot open the bundle")).Times(2));
    EXPECT_THAT(m_Server.Requests(), SizeIs(0));
}

class ExtractorTest : public Testing::BundleTest {
protected:
    using Extractor = BundleTextAssetExtractor;

    void Install(const std::string& config) {
        // The two names with ".ab." in them are the ones extracted. Only config varies between
        // installs, so a changed install should cost one load.
        Release(1, {{"config.ab.bytes", config}, {"localization.ab.txt", "words"}, {"other.txt", "no"}});
        Qor::ResourceMgr::Refresh();
        // Assets and bundles of the previous install are dropped before Init, or a run could be
        // served the old config from memory.
        Qor::ResourceManagement::AssetManager::UnloadAll();
        BundleManager::UnloadAllBundles(true);
        Await(Qor::ResourceMgr::Init());
    }

    /// How many assets the run loaded.
    std::ptrdiff_t Extract() {
        // Loads are counted by the distinct progress values up to 0.5, which relies on each load
        // reporting one of its own in the first half. A run that reports nothing counts as 0.
        std::set<float> progress;
        Await(Extractor::ExtractAsync([&](float fraction) { progress.insert(fraction); }));
        EXPECT_TRUE(progress.empty() || *progress.rbegin() == 1);
        return std::ranges::count_if(progress, [](float fraction) { return fraction <= 0.5f; });
    }

    const std::string m_Config = m_Data / "extract/assets.config.ab.bytes";
};

TEST_F(ExtractorTest, CopiesOnlyWhatChangedOrIsMissing) {
    Install("one");
    EXPECT_EQ(Extract(), 2);
    Step();
    EXPECT_EQ(AssetManager::FindAsset("Assets/config.ab.bytes")->references(), 0);
    // Nothing has changed since the first run, so nothing is loaded. Deleting one copy, or
    // installing another config, then costs exactly one load.
    EXPECT_EQ(Extract(), 0);
    DeleteFile(m_Config);
    EXPECT_EQ(Extract(), 1);
    Install("second");
    EXPECT_EQ(Extract(), 1);

    Extractor::SetEnable(true);
    EXPECT_EQ(ReadAllText(Extractor::LoadTextStream("Assets/config.ab.bytes").Path()), "second");
    EXPECT_THROW(Extractor::LoadTextStream("Assets/other.txt"), IoError);
    Extractor::ClearExtractedFiles();
    EXPECT_FALSE(Extractor::IsExtracted("Assets/config.ab.bytes"));
}

TEST_F(ExtractorTest, AFailedRunNeverPassesAnOldFileForNew) {
    Install("one");
    Extract();
    Install(std::string(10'000, 'x'));

    // Writing past the file size limit raises this signal, which would end the process. Ignored,
    // the write fails with an error instead; here 10,000 bytes meet a limit of 5,000.
    std::signal(SIGXFSZ, SIG_IGN);
    {
        const Testing::ScopedLimit full(RLIMIT_FSIZE, 5000);
        EXPECT_THROW(Extract(), IoError);
    }
    // 1 rather than 0 shows that the failed run did not record config as extracted.
    EXPECT_EQ(Extract(), 1);

    Install("unreadable");
    m_Package.Write("streaming-assets/AssetBundles/config.ab", "damaged");
    // The copy from the earlier run still counts as extracted until the next run finds that it is
    // outdated and cannot be replaced, and removes it.
    EXPECT_TRUE(Extractor::IsExtracted("Assets/config.ab.bytes"));
    Extract();
    EXPECT_FALSE(FileExists(m_Config));
    EXPECT_FALSE(Extractor::IsExtracted("Assets/config.ab.bytes"));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Cannot open the bundle")));
}

} // namespace
