/*
 * Drives groups of bundles from request to files on disk. SetUp packs a small release, serves it
 * from a local server and starts the Manager, which queues passes over the groups; the tests then
 * watch places, waits, cancels, retries and the saved task list. Frames advance when a test steps
 * or waits, so whatever is expected straight after a call has to happen inside that call. Network
 * state and server quirks are shared settings, put in place before the frames that should meet
 * them.
 */
#include "base/io/File.h"
#include "pack/Packer.h"
#include "qor/resources/Module.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/download/DownloadUtil.h"
#include "qor/resources/streaming/StreamingManager.h"
#include "qor/resources/streaming/StreamingSettings.h"
#include "qor/resources/utility/BundleUtility.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

using namespace Engine;
using namespace Qor::ResourceManagement;
using namespace testing;
using Qor::ResourceMgr;
using Testing::Quirk;
using Manager = StreamingManager;
using enum RetrieveTiming;
using enum RetrieveType;

namespace {

// Bundles a to f each have a group of their own, so tests can tell running passes by letter, while
// Pair overlaps A and B. Home ships in the package and needs no download. Late has another update
// type, which SetUp does not pull.
constexpr const char* Release = R"({"sources": [
    {"name": "Main", "version": 1, "updateType": "UpdateInLogo", "inPackage": true,
     "bundles": [{"name": "home", "assets": ["home.bytes"], "groups": ["Home"]}]},
    {"name": "Levels", "version": 1, "updateType": "UpdateOnDemand", "bundles": [
        {"name": "a", "assets": ["a.bytes"], "groups": ["A", "Pair"]},
        {"name": "b", "assets": ["b.bytes"], "groups": ["B", "Pair"], "streamed": true},
        {"name": "c", "assets": ["c.bytes"], "groups": ["C"]},
        {"name": "d", "assets": ["d.bytes"], "groups": ["D"]},
        {"name": "e", "assets": ["e.bytes"], "groups": ["E"]},
        {"name": "f", "assets": ["f.bytes"], "groups": ["F"]}]},
    {"name": "Late", "version": 7, "updateType": "UpdateInGame",
     "bundles": [{"name": "patch", "assets": ["late.bytes"]}]}]})";

class StreamingTest : public Testing::EngineTest {
protected:
    // The order matters: content has to exist before it is packed, the packed folder before it is
    // served, and the remote source and its manifest before Init builds groups from them.
    void SetUp() override {
        RegisterModule();
        for (unsigned seed = 0; const std::string name : {"home", "a", "b", "c", "d", "e", "f", "late"})
            m_Files.Write("content/" + name + ".bytes", Testing::NoiseBytes(200'000, ++seed));
        Pack::Run({.description = m_Files.Write("release.json", Release),
                   .content = {m_Files / "content"},
                   .package = m_Package.Path(),
                   .server = m_Files / "server"});
        Application::Facts().streamingAssetsPath = m_Package / "streaming-assets";
        m_Server.ServeFolder(m_Files / "server");

        Await(ResourceMgr::Init());
        ResourceMgr::SetRootPath(m_Server.Url());
        BundleSourceMgr::SetRemote(
            Await(BundleSourceMgr::ReadLocalBundleSourceManifest(m_Server.Url("/android/SourceManifest"))));
        Await(ResourceMgr::PullManifest({UpdateType::UpdateOnDemand}));
        Await(Manager::Init());
    }

    // Release lets answers that are still stalled go on, and the two frames give what DeInit left
    // behind time to wind down.
    void TearDown() override {
        Manager::DeInit();
        m_Server.Release();
        Step(2);
    }

    /// Notes the group's endings in `m_Endings`.
    void Listen(const std::string& group) {
        // The fixture itself is the listener's key, so listening twice to one group would
        // overwrite the first entry. The callbacks run after this function has returned and
        // therefore hold the group name by copy.
        Manager::RegisterGroupRetrieveEvent(
            this, group, nullptr, [=, this] { m_Endings.push_back(group + " complete"); },
            [=, this](const RetrieveResult& result) {
                m_Endings.push_back(group + " " + result.Target + ": " + result.Error);
            });
    }

    // Returns once the group is no longer retrieving, whether it succeeded, failed or was
    // cancelled, so callers check the outcome themselves.
    static void Finish(const std::string& group) {
        StepUntil([&] { return !Manager::IsGroupRetrieving(group); });
    }

    /// The names among "ABCDEF" whose pass is running.
    static std::string Running() {
        // Starts from the full list and strikes out idle groups, so the result is in alphabetical
        // order whatever order the passes began in.
        std::string names = "ABCDEF";
        std::erase_if(names, [](char name) { return !Manager::GetGroup({name})->IsRetrieving(); });
        return names;
    }

    // Leaves out manifest requests, so that the count stands for bundle downloads, retries
    // included.
    std::vector<Testing::HttpServer::Request> Downloads() const {
        auto requests = m_Server.Requests();
        std::erase_if(requests,
                      [](const auto& request) { return !request.target.starts_with("/android/content"); });
        return requests;
    }

    // Cuts the server's base address off the bundle's URL; what remains is the path below the
    // served folder.
    std::string OnServer(const std::string& bundle) const {
        return m_Files / "server" + BundleUtility::GetBundleUrl(bundle).substr(m_Server.Url().size());
    }

    static std::string InCache(const std::string& bundle) {
        return DownloadUtil::GetCacheFilePath(BundleUtility::GetBundleUrl(bundle),
                                              BundleManager::GetBundleHash(bundle));
    }

    static void SetNetwork(Reachability network) { Application::Facts().reachability = network; }

    Testing::TemporaryFolder m_Files;
    Testing::HttpServer m_Server;
    std::vector<std::string> m_Endings;
};

TEST_F(StreamingTest, DownloadsExtractsAndReportsAGroup) {
    const auto size =
        static_cast<std::int64_t>(Base::FileSize(OnServer("a")) + Base::FileSize(OnServer("b")));
    EXPECT_EQ(Manager::GetGroupSize("Pair"), size);
    EXPECT_EQ(Manager::GetGroupUnDownloadedSize("Pair"), size);
    EXPECT_EQ(Manager::GetChangedCount(), 8);

    std::vector<float> shares;
    Manager::RegisterGroupRetrieveEvent(
        "progress", "Pair", [&](float done, float total) { shares.push_back(done / total); }, nullptr,
        nullptr);
    Manager::OnGroupRetrieveCompleted().Add([&](const std::string& name) { m_Endings.push_back(name); });
    for (const std::string group : {"Home", "Pair"}) {
        Listen(group);
        Manager::RetrieveGroup(group, AnyTime, Background);
        Finish(group);
        EXPECT_TRUE(Manager::IsGroupReady(group));
    }

    // Home is ready from the start, so retrieving it raises neither event. For Pair, the manager's
    // event comes before the group's own callback.
    EXPECT_THAT(m_Endings, ElementsAre("Pair", "Pair complete"));
    EXPECT_TRUE(std::ranges::is_sorted(shares));
    // Unlike back(), at() throws if no progress was reported, since the index then wraps to a huge
    // number.
    EXPECT_FLOAT_EQ(shares.at(shares.size() - 1), 1);
    EXPECT_EQ(Manager::GetGroup("Pair")->Status(), RetrieveStatus::Completed);
    EXPECT_EQ(Manager::GetGroupSize("Pair"), size);
    EXPECT_EQ(Base::ReadAllBytes(ResourceMgr::GetExtractPath("b.bytes")),
              Base::ReadAllBytes(m_Files / "content/b.bytes"));

    // What another group has fetched is not fetched again.
    Listen("A");
    // Bundle a is already there from Pair, so this pass ends inside the call, and the total stays
    // at two downloads.
    Manager::RetrieveGroup("A", AnyTime, Immediately);
    EXPECT_EQ(m_Endings.back(), "A complete");
    EXPECT_FALSE(Manager::IsGroupRetrieving("A"));
    EXPECT_EQ(Downloads().size(), 2u);
}

TEST_F(StreamingTest, RunsFourAtOnceAndNoneBesideAnImmediateOne) {
    // Ten stalled answers are more than this test uses up, so a pass leaves its place here through
    // a cancel and not by finishing.
    m_Server.Misbehave(Quirk::StallsHalfway, 10);
    for (const char* group : {"A", "B", "C", "D", "E", "F"})
        Manager::RetrieveGroup(group, AnyTime, Background);
    StepUntil([&] { return Downloads().size() == 4; });
    // Extra frames in which a fifth pass would show if the limit did not hold.
    Step(5);
    EXPECT_EQ(Running(), "ABCD");

    Manager::CancelGroup("B");
    Step();
    EXPECT_EQ(Running(), "ACDE");

    // A is already running and now becomes immediate. The place that C frees is then not given to
    // F: A, D and E run on while F waits.
    Manager::RetrieveGroup("A", AnyTime, Immediately);
    Manager::CancelGroup("C");
    Step(5);
    EXPECT_EQ(Running(), "ADE");
    EXPECT_TRUE(Manager::IsGroupWaiting("F"));

    m_Server.Release();
    Finish("F");
    EXPECT_TRUE(Manager::IsGroupReady("F"));
}

TEST_F(StreamingTest, AGroupThatIsReadyAtItsTurnTakesNoSlot) {
    Manager::RetrieveGroup("A", AnyTime, Background);
    // Pair covers bundle a as well, so A becomes ready through Pair's pass and has nothing left to
    // fetch at its own turn. It must be gone from the queue a frame after Pair ends.
    Manager::RetrieveGroup("Pair", AnyTime, Immediately);
    StepUntil([] { return Manager::GetGroup("A")->IsReady(true); });
    Finish("Pair");
    Step();
    EXPECT_FALSE(Manager::IsGroupRetrieving("A"));
}

TEST_F(StreamingTest, AWifiGroupRestsOnMobileDataAndResumesByRange) {
    std::vector<std::pair<Reachability, Reachability>> changes;
    Manager::OnNetworkReachabilityChanged().Add([&](auto from, auto to) { changes.emplace_back(from, to); });
    m_Server.Misbehave(Quirk::StallsHalfway);
    Manager::RetrieveGroup("A", WifiAvailable, Background);
    // Some bytes must be on disk before the network changes, or there would be nothing to resume
    // from.
    StepUntil([] { return DownloadUtil::GetTempFileSize(InCache("a")) > 0; });

    SetNetwork(Reachability::MobileData);
    // The Manager needs a frame to notice mobile data and suspend A before the server goes on.
    Step();
    m_Server.Release();
    Manager::RetrieveGroup("B", WifiAvailable, Background);
    Manager::RetrieveGroup("C", AnyTime, Background);
    // C may use mobile data, so its finishing shows that the resting groups block nobody.
    Finish("C");
    EXPECT_TRUE(Manager::IsGroupSuspended("A"));
    EXPECT_TRUE(Manager::IsGroupWaiting("B"));
    // Bytes in the partial file count as downloaded, so the remaining size lies between zero and
    // the group's full size.
    EXPECT_THAT(Manager::GetGroupUnDownloadedSize("A"), AllOf(Gt(0), Lt(Manager::GetGroupSize("A"))));
    // Has to be read while A is suspended, because the partial file grows again once the network
    // is back.
    const std::string range = "bytes=" + std::to_string(DownloadUtil::GetTempFileSize(InCache("a"))) + "-";

    SetNetwork(Reachability::LocalNetwork);
    Finish("A");
    Finish("B");
    EXPECT_THAT(Downloads(),
                Contains(Field(&Testing::HttpServer::Request::headers, Contains(Pair("range", range)))));
    EXPECT_EQ(Base::ReadAllBytes(InCache("a")), Base::ReadAllBytes(OnServer("a")));
    EXPECT_THAT(changes, ElementsAre(Pair(Reachability::LocalNetwork, Reachability::MobileData),
                                     Pair(Reachability::MobileData, Reachability::LocalNetwork)));
}

TEST_F(StreamingTest, UnfinishedRequestsComeBackAtTheNextStart) {
    // Without a network neither request can finish, so both are still open when the Manager shuts
    // down.
    SetNetwork(Reachability::NotReachable);
    Manager::RetrieveGroup("B", WifiAvailable, Background);
    Manager::RetrieveGroup("A", AnyTime, Immediately);
    Manager::DeInit();
    Manager::OnApplicationQuit();
    const std::string saved = Base::ReadAllText(m_Data / "STREAMING_TASKS");
    // A was requested second but is immediate, and so it stands ahead of B.
    EXPECT_EQ(saved, "A,AnyTime,Immediately|B,WifiAvailable,Background|");

    // Numbers are accepted in place of names, as for C, and the empty entry after it is skipped
    // silently. D has an unknown name, E lacks a field, F's 4294967296 is one more than 32 bits
    // can hold, and Gone is well formed but matches no group.
    m_Data.Write("STREAMING_TASKS", saved + "C,0,1||D,Sometimes,Background|E,0|F,4294967296,0|Gone,0,0|");
    SetNetwork(Reachability::LocalNetwork);
    Await(Manager::Init());
    EXPECT_EQ(Base::ReadAllText(m_Data / "STREAMING_TASKS"), "");
    EXPECT_THAT(TakeErrors(), ElementsAre("Failed to restore streaming task: D,Sometimes,Background",
                                          EndsWith("E,0"), EndsWith("F,4294967296,0"),
                                          "'Gone' not found, confirm if it is a streaming group"));
    for (const char* group : {"A", "B", "C"}) {
        Finish(group);
        EXPECT_TRUE(Manager::IsGroupReady(group)) << group;
    }
}

TEST_F(StreamingTest, AStartAgainShowsNoGroupsUntilItHasSettledThem) {
    ASSERT_TRUE(Manager::IsGroupsInit());
    ASSERT_GT(Manager::GetChangedCount(), 0);
    Manager::DeInit();
    // Init is left unfinished on purpose: while it is pending, neither the groups nor the counts
    // of the previous start may show through.
    Task<> init = Manager::Init();
    EXPECT_FALSE(Manager::IsGroupsInit());
    EXPECT_EQ(Manager::GetChangedCount(), 0);
    Await(std::move(init));
    EXPECT_TRUE(Manager::IsGroupsInit());
    EXPECT_GT(Manager::GetChangedCount(), 0);
}

TEST_F(StreamingTest, WaitingGroupsTakeThePlaceThatWasFreedLast) {
    for (const char* group : {"A", "B", "C"})
        Manager::RetrieveGroup(group, AnyTime, Background);
    // A, B and C hold places 0, 1 and 2. The cancels free 0 and then 1, so D takes 1, E takes 0
    // and F goes to the end, which gives E, D, C, F.
    Manager::CancelGroup("A");
    Manager::CancelGroup("B");
    for (const char* group : {"D", "E", "F"})
        Manager::RetrieveGroup(group, AnyTime, Background);
    // No frame has passed since the requests, so the saved list shows the bare order of the
    // places.
    Manager::OnApplicationPause();
    EXPECT_THAT(Base::ReadAllText(m_Data / "STREAMING_TASKS"), MatchesRegex("E,.*D,.*C,.*F,.*"));
}

TEST_F(StreamingTest, AFailingBundleGetsThreeTriesAndFailsThePassThoughTheNextSucceeds) {
    Base::DeleteFile(OnServer("a"));
    RetrieveResult reported;
    Manager::OnDownloadException().Add([&](const std::string&, const auto& result) { reported = result; });
    Listen("Pair");
    Manager::RetrieveGroup("Pair", AnyTime, Immediately);

    for (std::size_t tries = 1; tries <= 3; ++tries) {
        // Frames of zero seconds let the failure come in without moving the clock towards the next
        // try.
        StepUntil([&] { return Matches(Contains(StartsWith("[Streaming] Failed")))(TakeErrors()); }, 0);
        Step(10, 0);
        // After 0.49 seconds no new try may have begun; the further 0.02 below passes the half
        // second that separates two tries.
        Step(1, 0.49);
        Step(10, 0);
        EXPECT_EQ(Downloads().size(), tries);
        Step(1, 0.02);
    }
    Finish("Pair");
    // Three tries for a and one for b, which is still fetched although a has failed.
    EXPECT_EQ(Downloads().size(), 4u);
    EXPECT_THAT(m_Endings, ElementsAre(StartsWith("Pair a: ")));
    EXPECT_NE(reported.Code, ErrorCode::Success);
    EXPECT_EQ(Manager::GetGroup("Pair")->Status(), RetrieveStatus::None);
    // b is kept, so a later pass would have just a left to fetch.
    EXPECT_EQ(Manager::GetGroup("Pair")->ChangedCount(), 1);
}

TEST_F(StreamingTest, AFullDiskEndsThePassAfterThatBundlesTries) {
    const std::string partial = DownloadUtil::GetTmpPath(InCache("a"));
    DownloadUtil::CheckDir(partial);
    Manager::RetrieveGroup("Pair", AnyTime, Background);
    StepUntil([&] {
        std::error_code exists;
        // The predicate runs again as frames pass, so the link is put back if a failed try has
        // removed it. The error code swallows the complaint when it is still there.
        std::filesystem::create_symlink("/dev/full", partial, exists);
        return !Manager::IsGroupRetrieving("Pair");
    });
    EXPECT_EQ(Manager::GetGroup("Pair")->Result().Code, ErrorCode::DiskFull);
    // b was not fetched: unlike a missing bundle, a full disk ends the pass before the next one.
    EXPECT_EQ(Manager::GetGroup("Pair")->ChangedCount(), 2);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Failed to download bundle: a,")).Times(3));
}

TEST_F(StreamingTest, ARetryFromTheErrorCallbackIsTrackedAndAThrowingListenerBlocksNothing) {
    // Quirks are used up in order: three error pages spend the tries of the first pass, and the
    // fourth request, made by the retry, stalls halfway.
    m_Server.Misbehave(Quirk::ErrorPage, 3);
    m_Server.Misbehave(Quirk::StallsHalfway);
    Manager::RegisterGroupRetrieveEvent(
        this, "A", nullptr, [] { throw Base::InvalidOperationError("from a listener"); },
        [](const RetrieveResult&) { Manager::RetrieveGroup("A", AnyTime, Immediately); });
    Manager::RetrieveGroup("A", AnyTime, Background);
    StepUntil([&] { return Downloads().size() == 4; });
    Manager::OnApplicationPause();
    // The retry was requested from inside the failing pass's callback. Clean-up after that pass
    // must not remove the new entry.
    EXPECT_EQ(Base::ReadAllText(m_Data / "STREAMING_TASKS"), "A,AnyTime,Immediately|");

    // B waits behind the immediate A, whose completion listener throws. B finishing shows that the
    // exception does not hold up the queue.
    Manager::RetrieveGroup("B", AnyTime, Background);
    m_Server.Release();
    Finish("B");
    EXPECT_TRUE(Manager::IsGroupReady("A"));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("from a listener")));
}

TEST_F(StreamingTest, ACancelInAWaitIsReportedUnlessTheGroupIsRequestedAgain) {
    SetNetwork(Reachability::NotReachable);
    for (const char* group : {"A", "B", "C"}) {
        Listen(group);
        Manager::RetrieveGroup(group, AnyTime, Immediately);
        Manager::CancelGroup(group);
    }
    Manager::RetrieveGroup("B", AnyTime, Immediately);
    Manager::RetrieveGroup("C", AnyTime, Background);
    // A cancel during the wait is not reported inside CancelGroup but in a later frame, which
    // leaves time to request the group again.
    EXPECT_THAT(m_Endings, IsEmpty());
    Step(2);
    EXPECT_EQ(Manager::GetGroup("B")->Status(), RetrieveStatus::Retrieving);
    EXPECT_EQ(Manager::GetGroup("C")->Status(), RetrieveStatus::Waiting);

    SetNetwork(Reachability::LocalNetwork);
    Finish("C");
    // A was not requested again, so its cancel is reported. B and C were, and they report just
    // their completion.
    EXPECT_THAT(m_Endings, ElementsAre("A a: Player Cancelled.", "B complete", "C complete"));
}

TEST_F(StreamingTest, ACancelInFlightCallsNothingAndFreesThePass) {
    m_Server.Misbehave(Quirk::StallsHalfway);
    Listen("A");
    // Cancels from inside the progress callback once bytes have arrived, so the pass is in the
    // middle of a download and not in a wait.
    const auto cancelMidway = [](float done, float) {
        if (done > 0)
            Manager::CancelGroup("A");
    };
    // A key of its own keeps this entry from overwriting the one that Listen made.
    Manager::RegisterGroupRetrieveEvent("canceller", "A", cancelMidway, nullptr, nullptr);
    Manager::RetrieveGroup("A", AnyTime, Immediately);
    Finish("A");
    m_Server.Release();
    Step(10);
    EXPECT_THAT(m_Endings, IsEmpty());

    // The weak pointer shows whether the cancelled pass still holds its group: once Init has
    // rebuilt the groups, nobody may own the old one.
    const std::weak_ptr<StreamingGroup> group = Manager::GetGroup("A");
    Await(Manager::Init());
    EXPECT_TRUE(group.expired());
}

TEST_F(StreamingTest, StartsTheConfiguredGroupsAndSavesTheSourcesThatUpdateInGame) {
    // Keys and values are parallel lists, so the first value belongs to C. The file must be
    // written before Reload, and Reload must come before the Init that reads the settings.
    m_Package.Write("built-in/StreamingSettings.asset", R"({"type": "Qor.StreamingSettings", "fields": {
        "streamingThreshold": 1, "streamingGroups": {"m_keys": ["C"], "m_values": [{"retrieveType": 1}]}}})");
    Qor::StreamingSettings::Reload();
    Await(BundleSourceMgr::Remote()->PullManifest(UpdateType::UpdateInGame));

    Await(Manager::Init());
    Step();
    EXPECT_EQ(Running(), "C");
    EXPECT_TRUE(Manager::IsGroupWaiting("__Auto_Streaming__"));

    const std::string saved = BundleSourceMgr::GetCachedSourceManifestPath();
    // The manifest is saved some frames after Init, so the test waits for the file before reading
    // it.
    StepUntil([&] { return Base::FileExists(saved); });
    EXPECT_EQ(Base::Require(BundleSourceManifest::Deserialize(saved)->Get("Late"), "Late").version, "7");
}

TEST_F(StreamingTest, AddedRecordsMakeGroupsAndEndReadiness) {
    const auto record = [](std::string name, std::int64_t size, std::string groups = {}) {
        return std::make_shared<BundleData>(BundleData{
            .bundleHash = std::string(32, '1'), .groups = groups, .bundleName = name, .bundleSize = size});
    };
    // Copies the record, so that the changed size does not reach the one shared with
    // BundleManager. Five billion bytes do not fit in 32 bits.
    const auto huge = std::make_shared<BundleData>(*BundleManager::Datas().At("home"));
    huge->bundleSize = 5'000'000'000;
    Manager::AddGroup("Huge", std::array{huge});
    EXPECT_TRUE(Manager::IsGroupReady("Huge"));
    Manager::AddGroup(BundleTable{{"tiny", record("tiny", 1, "Huge;")}});
    // The existing group gains a record that is not on disk, which takes its readiness away.
    EXPECT_FALSE(Manager::IsGroupReady("Huge"));
    EXPECT_EQ(Manager::GetGroupSize(""), 1);

    Manager::AddGroup("Twins", std::array{record("twin", 1), record("twin", 2)});
    // Of two records with the same name, the later one wins.
    EXPECT_EQ(Manager::GetGroup("Twins")->GetChangedData().At("twin")->bundleSize, 2);

    Manager::RetrieveGroup("Pair", AnyTime, Immediately);
    Finish("Pair");
    const auto levels = BundleSourceMgr::Remote()->Get("Levels")->manifests->at(0);
    EXPECT_TRUE(Await(Manager::AddGroup("Rest", levels, {})));
    // The manifest lists a to f, but Pair has already fetched a and b, so four bundles are left to
    // change.
    EXPECT_THAT(Manager::GetGroup("Rest")->GetChangedData().Keys(), ElementsAre("c", "d", "e", "f"));
    EXPECT_FALSE(Await(Manager::AddGroup("None", std::make_shared<BundleManifest>(), {})));
}

TEST_F(StreamingTest, AWatcherCountsTheWatchedGroupsBytes) {
    const auto watched = Manager::GetGroup("C"), watcher = Manager::GetGroup("D");
    watched->AddWatcherGroup(watcher);
    float counted = 0;
    SetNetwork(Reachability::NotReachable);
    watcher->Retrieve(AnyTime, [&](float done, float) { counted = done; }, nullptr, nullptr);
    // Requested without a network and then suspended, D keeps its listener but fetches nothing
    // while C runs; hence the single download below.
    watcher->SuspendRetrieve();
    SetNetwork(Reachability::LocalNetwork);
    Manager::RetrieveGroup("C", AnyTime, Immediately);
    Finish("C");
    EXPECT_EQ(Downloads().size(), 1u);

    Manager::ResumeGroup("D");
    StepUntil([&] { return !watcher->IsRetrieving(); });
    // The resumed watcher counts C's bytes, fetched by another pass, on top of its own.
    EXPECT_FLOAT_EQ(counted, static_cast<float>(watched->GetSize() + watcher->GetSize()));
}

TEST_F(StreamingTest, MistakesAreLoggedAndHoldNobodyUp) {
    // An unknown group counts as ready, so code that waits for a misspelt name is not stuck for
    // ever.
    EXPECT_TRUE(Manager::IsGroupReady("X"));
    EXPECT_EQ(Manager::GetGroupSize("X"), 0);
    Manager::ResumeGroup("X");
    // Each round builds a new string. Listeners are matched by its content, so the second round
    // overwrites the first and logs it.
    for (int i = 0; i < 2; ++i)
        Manager::RegisterGroupRetrieveEvent(std::string("shop"), "X", nullptr, nullptr, nullptr);
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Streaming group named \"X\" not found.", "Streaming Group named X not found.",
                            "Group event listener shop on group X exist, overwrite it"));
}

} // namespace
