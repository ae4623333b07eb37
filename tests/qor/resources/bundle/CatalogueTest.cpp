/*
 * Tests the bundle catalogue from its bytes up to the bundles it describes. Small catalogues are
 * built from hex or from records, then parsed, merged, compared and written out, and the later
 * tests start the resource system on packages made of them. Record, ImageOf and CatalogueOf turn a
 * few hash digits into a catalogue, so an expected result can be read from a single digit. Files
 * must be in place before Init, which reads the package and the saved sources.
 */
#include "BundleTest.h"
#include "base/archive/ZipReader.h"
#include "base/archive/ZipWriter.h"
#include "base/io/File.h"
#include "qor/common/D.h"
#include "qor/resources/PathManager.h"
#include "support/Process.h"

#include <filesystem>

using namespace Base;
using namespace Qor::ResourceManagement;
using Engine::AssetBundle;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

// Worked out by hand: one bundle "b" that depends on "d", its asset "p", a sprite, an atlas and an address.
// clang-format off
constexpr std::string_view SmallCatalogue =
    "07000000" "05000000" "0000000000" "010000000162" "020000000164" "030000000170" "040000000174"
    "01000000" "01000000" "0168" "01" "00" "00000000" "01000000" "02000000" "0900000000000000" "efbeadde"
    "01000000" "03000000" "01000000"
    "01000000" "03000000" "04000000" "02000000"
    "01000000" "02000000" "04000000"
    "01000000" "00000000" "01000000" "04000000" "03000000";
// clang-format on

Bytes Zipped(ByteView entry) {
    ZipWriter archive;
    // The entry name is arbitrary because reading does not depend on it. Storing without
    // compression keeps the bytes as given.
    archive.Add("any name", entry, ZipWriter::Stored);
    return archive.ToBytes();
}

using Records = std::vector<std::pair<std::string, std::shared_ptr<BundleData>>>;

// The hash is one digit repeated 32 times, so two records have the same version exactly when their
// digits match.
std::shared_ptr<BundleData> Record(char hashDigit, bool inPack = false, std::int64_t size = 0) {
    return std::make_shared<BundleData>(
        BundleData{.bundleHash = std::string(32, hashDigit), .bundleInPack = inPack, .bundleSize = size});
}

BundleDatas ImageOf(const Records& records) {
    BundleDatas image;
    for (const auto& [name, record] : records) {
        // Writes the name into the caller's record, which the image then shares. A record must
        // therefore not be listed under two names.
        record->bundleName = name;
        image.Datas.Add(name, record);
    }
    return image;
}

std::shared_ptr<BundleManifest> CatalogueOf(const Records& records) {
    const BundleDatas image = ImageOf(records);
    auto manifest = std::make_shared<BundleManifest>();
    // The image dies when this function returns, so the manifest has to take over all it needs
    // during this call.
    manifest->ReadFromData(&image);
    return manifest;
}

std::shared_ptr<BundleManifest> CatalogueOf(char hashDigit, bool inPack) {
    return CatalogueOf({{"Ui.ab", Record(hashDigit, inPack)}});
}

std::shared_ptr<BundleSource> Source(std::string name, std::string version, UpdateType type,
                                     bool autoLoad = false) {
    auto source = std::make_shared<BundleSource>();
    source->name = std::move(name);
    source->version = std::move(version);
    source->update_type = type;
    source->autoLoad = autoLoad;
    return source;
}

class CatalogueTest : public Testing::BundleTest {
protected:
    // Turns on full logging, as some tests count messages, and then discards what has been logged
    // so far so that each test starts from none.
    CatalogueTest() {
        Qor::D::SetIsLogAll(true);
        Qor::D::SetLog2DebugAlways(true);
        TakeMessages();
    }

    /// Package catalogues by source name; every source but "B" loads at start-up.
    void WritePackage(std::initializer_list<std::pair<const char*, Records>> sources) const {
        const std::string folder = m_Package / "streaming-assets/AssetBundles/";
        BundleSourceManifest list;
        for (const auto& [name, records] : sources) {
            // The name is a C string, so it is wrapped in a string_view to compare the text and
            // not the pointers.
            list.sources.push_back(Source(name, "", UpdateType::UpdateInLogo, std::string_view(name) != "B"));
            BundleDatas::Serialize(folder + name, ImageOf(records));
        }
        BundleSourceManifest::Serialize(folder + std::string(BundleUtility::SourceManifest), list);
    }
};

TEST_F(CatalogueTest, ReadsAndWritesTheDocumentedBytes) {
    const auto image = BundleDatas::Deserialize(MemoryStream(Zipped(FromHex(SmallCatalogue))));
    ASSERT_TRUE(image);
    const BundleData& record = *image->Datas.At("b");
    // Numbers are little endian: 0900000000000000 is the size 9, and efbeadde is the checksum
    // 0xdeadbeef.
    EXPECT_EQ(std::tie(record.bundleHash, record.bundleInPack, record.bundleSize, record.bundleCrc),
              std::tuple("h", true, 9, 0xdeadbeef));
    EXPECT_THAT(record.bundleDependencies, ElementsAre("d"));
    EXPECT_EQ(image->Sprites.At("p")->atlasPath, "t");
    // The first argument is the address group, here the empty one. Under it the address "t" leads
    // to the path "p".
    EXPECT_EQ(image->Address.Get("", "t"), "p");

    // Ids out of order, here that of "p", are read another way, to the same tables.
    const auto renumbered = BundleDatas::Deserialize(
        MemoryStream(Zipped(FromHex(ReplaceAll(SmallCatalogue, "03000000", "07000000")))));
    ASSERT_TRUE(renumbered);
    EXPECT_EQ(renumbered->Names.Keys(), image->Names.Keys());
    EXPECT_EQ(renumbered->Names.At("p")->bundleName, "b");
    EXPECT_EQ(renumbered->Sprites.At("p")->atlasPath, "t");

    // Writing must give back the very bytes that were read. An external unzip checks that the
    // archive is ordinary and that its entry is called "BundleDatas".
    BundleDatas::Serialize(m_Work / "catalogue", *image);
    EXPECT_EQ(ToHex(AsBytes(Testing::RunCommand("unzip -p " + m_Work / "catalogue" + " BundleDatas").output)),
              SmallCatalogue);

    // One source "M" with the version text "10, 9". Its latest version is 10, although 9 would
    // sort after 10 as text. The final byte goes in as 07 and is written back as 01; the other
    // bytes return unchanged.
    const auto list = BundleSourceManifest::Deserialize(Zipped(FromHex("01000000014d0531302c20390207")));
    EXPECT_EQ(list->Get("M")->LatestVersion(), "10");
    BundleSourceManifest::Serialize(m_Work / "list", *list);
    EXPECT_EQ(ToHex(ZipReader::FromFile(m_Work / "list").Read("BundleDatas")),
              "01000000014d0531302c20390201");
}

TEST_F(CatalogueTest, AnyDamageGivesNoCatalogueAndOneLine) {
    const Bytes good = FromHex(SmallCatalogue);
    std::vector<Bytes> files{ToBytes("no archive")};
    // Cuts the catalogue at every length from 0 to one byte short of the whole, so that each field
    // is cut off once.
    for (std::size_t length = 0; length < good.size(); ++length)
        files.push_back(Zipped(ByteView(good).first(length)));
    // Each edit keeps the archive intact and breaks one rule of the content. In the last, the
    // asset count goes from 1 to 2 and a second pair of the ids 3 and 1 is put in front of the
    // existing one, so "p" is listed twice.
    const std::pair<const char*, const char*> edits[] = {
        {"0700000005000000", "07000000ffffff7f"},                 // Endless texts.
        {"020000000164", "010000000164"},                         // An id with two texts.
        {"040000000174", "090000000174"},                         // An id with none.
        {"efbeadde01000000", "efbeadde020000000300000001000000"}, // An asset twice.
    };
    for (const auto& [from, to] : edits)
        files.push_back(Zipped(FromHex(ReplaceAll(SmallCatalogue, from, to))));

    for (const Bytes& file : files) {
        EXPECT_FALSE(BundleManifest::Create(file));
        // One message for each file: a failure deep in the parser must not be reported again
        // further up.
        EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr("Deserialize bundleDatas failed: ")));
    }
}

TEST_F(CatalogueTest, ResolvesAddressesThenPathsThenOtherCase) {
    const auto manifest = BundleManifest::Create(Zipped(FromHex(SmallCatalogue)));
    // "t" is an address, "p" a path, and "P" is found by ignoring case. "T" comes back unchanged,
    // since the search in other case covers paths but not addresses. "P" is asked twice to show
    // that its message is logged just once.
    for (const auto& [asked, path] : {std::pair("t", "p"), {"p", "p"}, {"P", "p"}, {"P", "p"}, {"T", "T"}})
        EXPECT_EQ(manifest->GetAssetPath(asked), path);
    EXPECT_THAT(TakeMessages(), ElementsAre(HasSubstr("请求路径: P\n资源路径: p")));
    // Bundles are found in other case as well, but asking for the bundle of an asset needs the
    // exact path.
    EXPECT_TRUE(manifest->GetBundleData("B"));
    EXPECT_FALSE(manifest->GetBundleName("P"));

    // The address "t" belongs to the empty group. With another group chosen it no longer resolves,
    // and the text is returned as it is.
    BundleManifest::SetAddressGroup("other");
    EXPECT_EQ(manifest->GetAssetPath("t"), "t");
}

TEST_F(CatalogueTest, ABundleStaysInThePackageOnlyWhileItsHashDoes) {
    const auto live = CatalogueOf('a', true);
    // Hashes and names are compared without regard to case: 'A' equals 'a', and "ui.ab" finds
    // "Ui.ab". The incoming record says that it is not in the package, but with an equal hash the
    // existing mark is kept.
    EXPECT_TRUE(live->Merge(CatalogueOf('A', false).get()).GetBundleData("ui.ab")->bundleInPack);
    EXPECT_THAT(BundleManifest::Diff(live.get(), CatalogueOf('a', false).get(), false), SizeIs(0));
    // A different hash counts as a change. Merging it clears the mark, since the package holds
    // other content under that name.
    EXPECT_THAT(BundleManifest::Diff(live.get(), CatalogueOf('b', false).get(), true), SizeIs(1));
    EXPECT_FALSE(live->Merge(CatalogueOf('b', false).get()).GetBundleData("ui.ab")->bundleInPack);
}

TEST_F(CatalogueTest, StartUpLaysTheSavedSourcesOverThePackageInVersionOrder) {
    WritePackage({{"A", {{"X", Record('a')}, {"Y", Record('b')}}},
                  {"B", {{"Z", Record('c')}}},
                  {"C", {{"X", Record('d')}}}});
    // Versions are ordered across sources and beyond 32 bits; on-demand sources wait for the game.
    BundleSourceManifest saved;
    saved.sources = {Source("P", "200", UpdateType::UpdateInGame),
                     Source("Q", "100", UpdateType::UpdateInGame),
                     Source("S", "3000000000;20", UpdateType::UpdateInLogo),
                     Source("O", "300", UpdateType::UpdateOnDemand)};
    BundleSourceManifest::Serialize(BundleSourceMgr::GetCachedSourceManifestPath(), saved);
    const std::pair<const char*, Records> cached[] = {
        {"P/200", {{"W", Record('1')}}},
        {"Q/100", {{"W", Record('2')}}},
        {"S/20", {{"V", Record('3')}}},
        {"S/3000000000", {{"V", Record('4')}}},
        {"O/300", {{"W", Record('5')}, {"Y", Record('5')}}},
    };
    // A cached catalogue lies under its source's name, in a file named by its version.
    for (const auto& [path, records] : cached)
        BundleDatas::Serialize(m_Data / ("ManifestCache/" + std::string(path)), ImageOf(records));
    Await(Qor::ResourceMgr::Init());

    // X comes from C, which is listed after A. W comes from P, because version 200 beats 100
    // although Q is listed later. V comes from version 3000000000, which beats 20. Y keeps the
    // package's record, as the on-demand source O is not applied.
    for (const auto& [bundle, digit] : {std::pair("X", 'd'), {"Y", 'b'}, {"W", '1'}, {"V", '4'}})
        EXPECT_EQ(BundleManager::GetBundleHash(bundle), std::string(32, digit)) << bundle;
    // Source B is not loaded at start-up, so its bundle Z is unknown and its hash is empty.
    EXPECT_EQ(BundleManager::GetBundleHash("Z"), "");
    // The records here are not marked as packed. X counts as packed because it comes from a
    // package catalogue, and with the hash of C alone, since that record replaced the one from A.
    EXPECT_TRUE(BundleManager::IsBundleInPack("X", std::string(32, 'd')));
    EXPECT_FALSE(BundleManager::IsBundleInPack("X", std::string(32, 'a')));
    EXPECT_FALSE(BundleManager::IsInternalBundle("W"));
}

TEST_F(CatalogueTest, AChangedBundleIsTheLatestLogoRecordThatTheDeviceLacks) {
    WritePackage({{"Main", {{"X", Record('a')}}}});
    Await(Qor::ResourceMgr::Init());
    const auto remote = std::make_shared<BundleSourceManifest>();
    remote->sources = {Source("Early", "1", UpdateType::UpdateInLogo),
                       Source("Late", "1", UpdateType::UpdateInLogo),
                       Source("Streamed", "1", UpdateType::UpdateInGame)};
    remote->sources[0]->manifests.emplace({CatalogueOf({{"X", Record('b', false, 100)}})});
    // The 1000 bytes of G must not show up in the totals, because its source updates in the game
    // and not at the logo.
    remote->sources[2]->manifests.emplace({CatalogueOf({{"G", Record('c', false, 1000)}})});
    BundleSourceMgr::SetRemote(remote);

    // The later source's version of X is missing too, or is the package's.
    for (const auto& [lateDigit, changedSize] : {std::pair('d', 300), {'a', 100}}) {
        // The remote list is shared, so replacing the manifest here is seen by BundleManager. With
        // 'd' the later record is missing on the device and its 300 bytes count. With 'a' the
        // package already has it, so the earlier source's 'b' with 100 bytes is what remains. X is
        // counted once in both cases.
        remote->sources[1]->manifests.emplace({CatalogueOf({{"X", Record(lateDigit, false, 300)}})});
        EXPECT_EQ(BundleManager::ChangedCount(), 1);
        EXPECT_EQ(BundleManager::GetChangedBundleSize(), changedSize);
    }
}

TEST_F(CatalogueTest, ADependencyChainDeeperThanTheStackLoadsWaitsMarksAndSweeps) {
    // Recursing, the walks along dependencies took from 50 to 280 bytes of stack a link: on a stack of 256
    // KiB, none of them could follow this chain.
    constexpr int Length = 10'000;
    constexpr rlim_t Stack = 256 << 10;
    const auto link = [](int index) { return "c" + std::to_string(index); };
    Records chain;
    for (int index = 0; index < Length; ++index) {
        chain.emplace_back(link(index), Record('a', true));
        if (index + 1 < Length)
            chain.back().second->bundleDependencies = {link(index + 1)};
    }
    WritePackage({{"A", chain}});
    ZipWriter empty;
    empty.Add(std::string(AssetBundle::IndexName), AsBytes(R"({"assets": []})"));
    // One empty bundle file serves the whole chain. The other names are symbolic links to it,
    // which saves writing 10,000 archives.
    m_Package.Write("streaming-assets/AssetBundles/" + link(0), AsText(empty.ToBytes()));
    for (int index = 1; index < Length; ++index)
        std::filesystem::create_symlink(link(0),
                                        m_Package / ("streaming-assets/AssetBundles/" + link(index)));
    Await(Qor::ResourceMgr::Init());
    // Each bundle of the chain stays open, with its file.
    const Testing::ScopedLimit stack(RLIMIT_STACK, Stack), files(RLIMIT_NOFILE, RLIM_INFINITY);

    for (const bool async : {true, false}) {
        SCOPED_TRACE(async ? "asynchronous" : "blocking");
        const auto root =
            async ? BundleManager::LoadBundleAsync(link(0), true) : BundleManager::LoadBundle(link(0), true);
        // Polled while loading, as a loading screen does.
        static_cast<void>(root->isDone());
        const float early = root->progress();
        EXPECT_TRUE(early >= 0 && early <= 1) << early;
        root->WaitForComplete();
        EXPECT_TRUE(root->isDone());
        EXPECT_EQ(root->progress(), 1);
        // A repeated load returns the same handle and adds a reference, so the root has 2. That is
        // why the loop below starts at 1, where each link has a single reference.
        EXPECT_EQ(BundleManager::LoadBundle(link(0), true), root);
        EXPECT_EQ(root->references(), 2);
        // Each link is listed, and counted, once: by the one before it.
        int loaded = 0;
        for (int index = 1; index < Length; ++index)
            if (const auto handle = BundleManager::FindBundle(link(index));
                handle && handle->references() == 1 && handle->assetBundle() && !handle->error())
                ++loaded;
        EXPECT_EQ(loaded, Length - 1);
        EXPECT_THAT(Engine::FindObjects<AssetBundle>(), SizeIs(Length));

        // Marked from halfway, the second half stays, and then goes unmarked.
        BundleManager::FindBundle(link(Length / 2))->GCMark();
        BundleManager::Sweep();
        EXPECT_FALSE(BundleManager::FindBundle(link(Length / 2 - 1)));
        const auto last = BundleManager::FindBundle(link(Length - 1));
        ASSERT_TRUE(last);
        // Sweep clears the marks of the survivors, so the second Sweep finds none and removes the
        // rest. The next round then starts without any loaded bundle.
        EXPECT_FALSE(last->markAlive);
        EXPECT_THAT(Engine::FindObjects<AssetBundle>(), SizeIs(Length / 2));
        BundleManager::Sweep();
        EXPECT_FALSE(BundleManager::FindBundle(link(Length - 1)));
        EXPECT_THAT(Engine::FindObjects<AssetBundle>(), SizeIs(0));
    }
}

TEST_F(CatalogueTest, NamesAndPathsFollowTheLayout) {
    Qor::ResourceMgr::SetRootPath("R/");
    // Follows SetRootPath and comes before the registration of "D", the folder that the last case
    // expects in its path.
    PathManager::Initialize();
    PathManager::RegisterAssetSource(AssetSource::RemoteDynamic, "D");
    // Content is spread over folders named by the first two characters of the hash, so "0123" lies
    // in "01". Without a version there is no manifest path. Bundle names drop the leading
    // "Assets/Q7/Res/", turn separators into dots and spaces into underscores, and become lower
    // case, while the editor form keeps the case. With true, the folder names the bundle, or the
    // file itself when it has no folder. Every ".ab" in a name gets the streamed mark, not just
    // the last.
    const std::pair<std::string, std::string> cases[] = {
        {BundleUtility::GetBundleUrl("x", "0123"), "R/android/content/01/0123"},
        {BundleUtility::GetBundleManifestPath("R", "Main", "12"), "R/android/manifest/Main/12"},
        {BundleUtility::GetBundleManifestPath("Main", ""), ""},
        {BundleUtility::ConvertToBundleName("Assets/Q7/Res/My Ui\\Icon.png", false), "my_ui.icon.png.ab"},
        {BundleUtility::ConvertToBundleName("Assets/Q7/Res/Ui/Icon.png", true, "m"), "ui.merge.ab"},
        {BundleUtility::ConvertToBundleName("Icon.png", true), "icon.ab"},
        {BundleUtility::GetStreamedBundleName("a.ab.ab"), "a.__streamed.ab.__streamed.ab"},
        {BundleManager::ConvertEditorPathToBundleName("UI/a.png"), "assets.UI.a.png.ab"},
        {PathManager::GetFullPath(AssetSource::RemoteDynamic, "x"), "D/DynamicLoadAssetBundles/x"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(BundleUtility::CalculateHash("A", false), 1644206662);
}

} // namespace
