/*
 * Follows a game from its packaged release to newer ones on a server, including updates that break
 * midway. Some tests start whole launches as child processes and compare what they print; others
 * drive the pull and download calls in this process, stepping frames. The data folder is all that
 * links one launch to the next, so an offline launch after an update shows what was really saved.
 * Faults are made by editing the server's files, or the data folder, between launches.
 */
#include "BundleTest.h"
#include "base/io/File.h"
#include "engine/scene/SceneObject.h"
#include "qor/common/scheduling/CoroutineMgr.h"
#include "qor/resources/bundle/BundleDownloader.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"
#include "support/Process.h"

using namespace Base;
using namespace Qor::ResourceManagement;
using testing::Contains;
using testing::HasSubstr;
using Testing::Quirk;
using testing::SizeIs;

namespace {

class UpdateTest : public Testing::BundleTest {
protected:
    // Release 1 is the packaged one. Release 2 changes b alone, so a first update has a single
    // bundle to fetch.
    UpdateTest() {
        Release(1, {{"a.txt", "a1"}, {"b.txt", "b1"}});
        Release(2, {{"a.txt", "a1"}, {"b.txt", "b2"}});
    }

    /// In a process of its own, as every launch is.
    std::string Launch(const std::string& server, const char* mode) {
        const auto result =
            Testing::RunCommand(Join({Testing::BuildPath("bin/update_client"), m_Package / "streaming-assets",
                                      m_Data.Path(), server, mode},
                                     " "));
        // A failed update also exits with 0 and shows only in the output; another code means that
        // the launch itself broke.
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return result.output;
    }

    std::string Update() { return Launch(m_Server.Url(), "update"); }
    // Nothing is expected to listen on this port, so the package and the data folder are all a
    // launch can play from.
    std::string PlayOffline() { return Launch("http://127.0.0.1:1", "play"); }

    std::string OnServer(const std::string& path) const { return m_Work / ("server/android/" + path); }

    std::string BundleOnServer(int version, const std::string& name) const {
        // Looks the hash up in the catalogue of that very version, so that a test damages the file
        // which clients of that version will request.
        const std::string hash = BundleDatas::Deserialize(OnServer(Format("manifest/Main/{0}", version)))
                                     ->Datas.At(name)
                                     ->bundleHash;
        return OnServer("content/" + hash.substr(0, 2) + "/" + hash);
    }

    /// Changes the server's source of this name, or adds one.
    void ServeVersions(const std::string& name, const std::string& versions,
                       UpdateType type = UpdateType::UpdateInLogo) const {
        // The list is read, changed and written back, so other sources keep their entries. A name
        // that Get does not find is appended first, which makes the calls below valid.
        const auto list = BundleSourceManifest::Deserialize(OnServer("SourceManifest"));
        if (!list->Get(name))
            list->sources.emplace_back(std::make_shared<BundleSource>())->name = name;
        list->Get(name)->version = versions;
        list->Get(name)->update_type = type;
        BundleSourceManifest::Serialize(OnServer("SourceManifest"), *list);
    }
};

TEST_F(UpdateTest, FetchesOnlyWhatChangedAndPlaysItOffline) {
    EXPECT_EQ(PlayOffline(), "a1 b1");
    EXPECT_EQ(Update(), "finished true");
    EXPECT_EQ(RequestsFor("/manifest/"), 1u);
    // Of the two bundles only b differs from the package, so one content file is enough.
    EXPECT_EQ(RequestsFor("/content/"), 1u);
    EXPECT_EQ(ReadAllBytes(m_Data / "ManifestCache/Main/2"), ReadAllBytes(OnServer("manifest/Main/2")));
    EXPECT_EQ(PlayOffline(), "a1 b2");

    // With nothing to change, the finish callback is not called and the client prints nothing.
    EXPECT_EQ(Update(), "");
    Release(3, {{"a.txt", "a3"}, {"b.txt", "b2"}});
    EXPECT_EQ(Update(), "finished true");
    // The count runs on from the first update: one request for b2, one for a3.
    EXPECT_EQ(RequestsFor("/content/"), 2u);
    // The catalogue of version 3 replaces that of version 2 instead of joining it.
    EXPECT_FALSE(FileExists(m_Data / "ManifestCache/Main/2"));
    EXPECT_EQ(PlayOffline(), "a3 b2");
}

TEST_F(UpdateTest, AFailedUpdateLeavesThePreviousVersionWhole) {
    // The error callback runs five times before the update gives up.
    const std::string givenUp = "error error error error error finished false";
    // Pairs a fault with the output of the update that meets it. A missing catalogue leaves
    // nothing to fetch, so nothing is printed. The last three report success although something
    // cannot be had or saved: in the fourth round Main asks for "6;99" and no version 99 exists,
    // Shop's "latest" was never published, and a folder with content occupies the path of the
    // saved catalogue.
    const std::pair<std::function<void(int)>, std::string> faults[] = {
        {[&](int version) { DeleteFile(OnServer(Format("manifest/Main/{0}", version))); }, ""},
        {[&](int version) { DeleteFile(BundleOnServer(version, "b")); }, givenUp},
        {[&](int version) {
             Bytes bundle = ReadAllBytes(BundleOnServer(version, "b"));
             // One flipped bit keeps the size the same, so only a check of the content can notice
             // it.
             bundle[40] ^= 1;
             WriteAtomically(BundleOnServer(version, "b"), bundle);
         },
         givenUp},
        {[&](int version) { ServeVersions("Main", Format("{0};99", version)); }, "finished true"},
        {[&](int) { ServeVersions("Shop", "latest", UpdateType::UpdateInStore); }, "finished true"},
        {[&](int version) { CreateFolders(m_Data / Format("ManifestCache/Main/{0}/in the way", version)); },
         "finished true"},
    };

    Update();
    int version = 2;
    for (const auto& [damage, callbacks] : faults) {
        // Every fault gets a release of its own in which both bundles change. A half-applied
        // version 4, say, would then play as "a4 b2" or "a1 b4" instead of "a1 b2".
        ++version;
        Release(version, {{"a.txt", Format("a{0}", version)}, {"b.txt", Format("b{0}", version)}});
        damage(version);
        EXPECT_EQ(Update(), callbacks) << version;
        EXPECT_EQ(PlayOffline(), "a1 b2") << version;
    }
}

TEST_F(UpdateTest, AnInGameSourceMovesOnOnlyWhenAllOfItIsOnTheDevice) {
    // Publishes b alone, marks Main as an in-game source and runs the update step. That step does
    // not fetch b; it is left for a downloader to stream.
    const auto updateTo = [&](int version) {
        Release(version, {{"b.txt", Format("b{0}", version)}});
        ServeVersions("Main", Format("{0}", version), UpdateType::UpdateInGame);
        StartAndPull();
        Await(Qor::ResourceMgr::UpdateChanges({}, {}, {}));
    };
    Engine::SceneObject::Create()->AddComponent<Qor::CoroutineMgr>();
    Update();
    // Of another type, so the saved source cannot stand in while the new one streams.
    updateTo(3);
    // b2 was saved by the update above, yet the package's b1 is played: the saved source has
    // another type and version 3 is not on the device yet.
    EXPECT_EQ(PlayOffline(), "a1 b1");

    BundleTable bundles;
    BundleManager::GetRemoteBundleDatas(bundles, UpdateType::UpdateInGame);
    const auto downloader = std::make_shared<BundleDownloader>(bundles, nullptr);
    StepUntil([&] { return downloader->IsDone(); });
    // The source is saved only after the download is done; from here on an offline launch uses
    // version 3.
    Await(BundleSourceMgr::SaveRemoteSourceManifestToCache(true));
    EXPECT_EQ(PlayOffline(), "a1 b3");

    // Version 4 has the same type as the saved source, so version 3 keeps playing while b4 is
    // absent.
    updateTo(4);
    EXPECT_EQ(PlayOffline(), "a1 b3");
}

TEST_F(UpdateTest, ACatalogueThatCannotBeHadIsLeftOutOfAMerge) {
    StartAndPull();
    PathTable versions;
    versions.Add("Gone", "1");
    versions.Add("Main", "2");
    // The two entries are a and b of Main. Gone only adds an error and does not spoil the merge.
    EXPECT_THAT(Await(BundleManager::PullBundleManifest(versions))->Datas(), SizeIs(2));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to pull remote bundle manifest: ")));
}

TEST_F(UpdateTest, OnlyTheLatestVersionOfABundleHasToBeOnTheDevice) {
    // b has its packaged text again, so version 3 needs no download, while b2 of version 2 is not
    // on the device.
    Release(3, {{"b.txt", "b1"}});
    ServeVersions("Main", "3, 2");
    StartAndPull();
    // The list names 3 first, but the manifests start with the older version.
    EXPECT_EQ(BundleSourceMgr::Remote()->sources[0]->manifests->at(0)->Version, 2);
    EXPECT_TRUE(BundleManager::IsAllBundlesInPackOrCached(BundleSourceMgr::Remote()->sources[0].get()));
}

TEST_F(UpdateTest, PullingOneSourceByNameGivesIt) {
    Await(Qor::ResourceMgr::Init());
    const auto list =
        Await(BundleSourceMgr::ReadLocalBundleSourceManifest(m_Server.Url("/android/SourceManifest")));
    // An unknown name gives an empty result, not an exception.
    EXPECT_FALSE(Await(list->PullManifest("Other")));
    const auto main = Await(list->PullManifest("Main"));
    // The pull fills the list's own source object and hands out that one, not a copy.
    ASSERT_EQ(main, list->sources[0]);
    EXPECT_TRUE(main->IsDone());
    EXPECT_EQ(main->manifests->at(0)->Version, 2);
}

TEST_F(UpdateTest, NamesFromTheServerCannotLeaveTheCaches) {
    const auto image = BundleDatas::Deserialize(OnServer("manifest/Main/2"));
    // Hashes become parts of paths and addresses. One of these climbs out of its folder and the
    // other is too short; neither may lead to a request.
    image->Datas.At("a")->bundleHash = "../../x";
    image->Datas.At("b")->bundleHash = "x";
    BundleDatas::Serialize(OnServer("manifest/Main/2"), *image);
    EXPECT_THAT(Update(), testing::EndsWith("finished false"));
    EXPECT_EQ(RequestsFor("/content/"), 0u);

    // Seen from ManifestCache/Main, "../../x" is exactly this file, so a deletion that followed
    // the path would remove it.
    const std::string sentinel = m_Data.Write("x", "");
    // A valid catalogue waits at the address that ".." would resolve to, so the empty result comes
    // from refusing the name and not from a missing page.
    m_Server.Serve("/android/2", ReadAllText(OnServer("manifest/Main/2")));
    EXPECT_FALSE(Await(BundleManifestDownloader::Get("..", "2")));
    BundleManifestDownloader::Delete("..");
    BundleManifestDownloader::Delete("Main", "../../x");
    EXPECT_TRUE(FileExists(sentinel));
    EXPECT_THAT(TakeErrors(),
                testing::AllOf(SizeIs(3), testing::Each(HasSubstr("leads out of the manifest cache"))));
}

TEST_F(UpdateTest, TheDownloaderKeepsEightTransfersGoingAndRetries) {
    Files files;
    for (int i = 0; i < 10; ++i)
        files[Format("f{0}.txt", i)] = "new";
    Release(3, files);
    Engine::SceneObject::Create()->AddComponent<Qor::CoroutineMgr>();
    StartAndPull();
    BundleTable bundles;
    BundleManager::GetRemoteBundleDatas(bundles, UpdateType::UpdateInLogo);

    float fraction = 0;
    const auto downloader = std::make_shared<BundleDownloader>(
        bundles, [&](float done, float total) { fraction = done / total; });
    // Eight requests get no answer until Release, and one gets an error page. Ten bundles are
    // wanted, so two must wait for a free place.
    m_Server.Misbehave(Quirk::Silent, 8);
    m_Server.Misbehave(Quirk::ErrorPage);
    StepUntil([&] { return downloader->IsDone() || RequestsFor("/content/") >= 8; });
    // Gives a ninth request twenty frames in which to show up.
    for (int frame = 0; frame < 20 && !downloader->IsDone(); ++frame)
        Step();
    EXPECT_EQ(RequestsFor("/content/"), 8u);

    m_Server.Release();
    StepUntil([&] { return downloader->IsDone(); });
    // Everything arrives in the end, although the error flag still tells of the try that failed.
    EXPECT_EQ(fraction, 1);
    EXPECT_EQ(BundleManager::ChangedCount(), 0);
    EXPECT_TRUE(downloader->IsDownloadError());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to download bundle: f")));
}

TEST_F(UpdateTest, TheDownloaderCopiesTheLogoUnderItsFixedName) {
    Release(3, {{"My.LogoLoading.prefab.ab.txt", "logo"}, {"other.txt", ""}});
    Engine::SceneObject::Create()->AddComponent<Qor::CoroutineMgr>();
    StartAndPull();
    BundleTable bundles;
    BundleManager::GetRemoteBundleDatas(bundles, UpdateType::UpdateInLogo);
    const auto downloader = std::make_shared<BundleDownloader>(bundles, nullptr);
    StepUntil([&] { return downloader->IsDone(); });
    // The copy lies directly in the data folder, without the "My." in front of the bundle's name.
    EXPECT_EQ(ReadAllBytes(m_Data / "LogoLoading.prefab.ab"),
              ReadAllBytes(BundleOnServer(3, "My.LogoLoading.prefab.ab")));
}

} // namespace
