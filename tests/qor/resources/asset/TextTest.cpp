/*
 * Covers text and byte loading, in-place streams, and the copies that ResourceMgr writes to the
 * extract folder. The tests follow an asset from its bundle into memory and on to a file whose
 * name carries the bundle's hash, and check what is returned, logged, thrown or deleted on the
 * way. Reference counts are compared after the loads, since a leaked reference would keep an
 * asset, and with it an old version, alive.
 */
#include "ContentTest.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/settings/ResourceSettings.h"

#include <thread>

using namespace Engine;
using namespace Qor;
using namespace Qor::ResourceManagement;
using namespace std::string_literals;
using namespace testing;

namespace {

class TextTest : public Testing::ContentTest {
protected:
    static std::string Read(const std::string& file) {
        // The explicit std::string copies the text before the temporary byte buffer is destroyed
        // at the end of the expression.
        return std::string(Base::AsText(Base::ReadAllBytes(file)));
    }
    static std::string Extracted(const std::string& assetPath) {
        return Read(ResourceMgr::GetExtractPath(assetPath));
    }
    static std::string HashOf(const std::string& assetPath) {
        return BundleManager::GetBundleHash(BundleOf(assetPath));
    }
};

TEST_F(TextTest, AStreamReadsInPlaceAndReleasesOnceOnTheMainThread) {
    const std::string path = "Assets/Table.bytes";
    Ship(path, "rows");
    Start();
    const auto first = ResourceMgr::LoadTextUnmanagedStream(path);
    auto second = Await(ResourceMgr::LoadTextUnmanagedStreamAsync(path));
    ResourceMgr::TextStream third;
    ResourceMgr::LoadTextUnmanagedStreamAsync(path, [&](auto stream) { third = std::move(stream); });
    // Equal addresses prove that the stream looks straight into the asset's bytes, without a copy.
    EXPECT_EQ(first->View().data(),
              AssetManager::FindAsset(path)->asset().As<TextAsset>()->GetBytes()->data());

    first->Dispose();
    // A second Dispose must not give back another reference: three streams minus one leaves the 2
    // expected below.
    first->Dispose();
    // Dropping a stream on another thread does not touch the count at once. The release waits for
    // the main thread's Step, which takes it from 2 to 1.
    std::thread([&] { second.reset(); }).join();
    EXPECT_EQ(References(path), 2);
    Step();
    EXPECT_EQ(References(path), 1);

    AssetManager::UnloadAll();
    ResourceMgr::Collect();
    // The remaining stream still holds its reference, so its view has to survive both the unload
    // and the collection.
    EXPECT_EQ(Base::AsText(third->View()), "rows");
}

TEST_F(TextTest, TextFollowsItsByteOrderMark) {
    // The same letter without a mark, then marked as UTF-8, UTF-16 little and big endian, and
    // UTF-32 little endian. The last mark begins with the UTF-16 little endian one, FF FE, so the
    // longer mark has to be tried first. The s suffix keeps the zero bytes, at which a plain C
    // string would end.
    const std::array encodings{"\xC3\xA9"s, "\xEF\xBB\xBF\xC3\xA9"s, "\xFF\xFE\xE9\0"s, "\xFE\xFF\0\xE9"s,
                               "\xFF\xFE\0\0\xE9\0\0\0"s};
    for (std::size_t i = 0; i < encodings.size(); ++i)
        Ship(fmt::format("Assets/{}.txt", i), encodings[i]);
    Start();
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        EXPECT_EQ(ResourceMgr::LoadText(fmt::format("Assets/{}.txt", i)), "é");
        // The byte form returns the file unchanged, with its mark and in its own encoding.
        EXPECT_EQ(ResourceMgr::LoadTextBytes(fmt::format("Assets/{}.txt", i)), Base::ToBytes(encodings[i]));
    }
}

TEST_F(TextTest, EachFormHasItsOwnAnswerToFailure) {
    Ship("Assets/Icon.png", Picture());
    Start();
    // Leaves a live asset of another type under this path, so the loop covers a wrong type as well
    // as a missing asset.
    ResourceMgr::LoadSprite("Assets/Icon.png");
    ResourceMgr::LoadTexture("Nowhere");
    // Drops the messages of the two preparing loads, so that the loop counts its own.
    TakeErrors();

    for (const auto& [path, error] :
         {std::pair{"Nowhere", "[ResourceMgr] Failed to load text asset: Nowhere."},
          {"Assets/Icon.png", "[ResourceMgr] Error asset type Engine.Sprite"}}) {
        EXPECT_EQ(ResourceMgr::LoadTextBytes(path), std::nullopt);
        EXPECT_EQ(ResourceMgr::LoadText(path), "");
        EXPECT_THAT(ResourceMgr::LoadTextBytesFromCache(path), IsEmpty());
        EXPECT_FALSE(ResourceMgr::Extract(path, "", false));
        EXPECT_FALSE(Await(ResourceMgr::ExtractAsync(path)));
        ResourceMgr::LoadTextUnmanagedStreamAsync(path, [](auto) { FAIL(); });
        // Six calls, six messages: no form fails silently, and none reports twice.
        EXPECT_THAT(TakeErrors(), AllOf(SizeIs(6), Each(StrEq(error))));
    }
}

TEST_F(TextTest, CopiesAreNamedByPathAndBundleHash) {
    for (const char* path : {"Game/a.txt/b.txt", "Game/Plain"})
        Ship(path, path);
    Start();
    ResourceSettings::Instance()->projectRoot = "Game";
    // The project root is cut off, the extension is taken out wherever it occurs, and the hash
    // becomes the file name: "Game/a.txt/b.txt" gives "a/b/", the hash, then ".txt". A path that
    // belongs to no bundle has no hash and keeps its plain name.
    for (const auto& [path, copy] :
         {std::pair{"Game/a.txt/b.txt", "a/b/" + HashOf("Game/a.txt/b.txt") + ".txt"},
          {"Game/Plain", "Plain/" + HashOf("Game/Plain")},
          {"//Game/Unlisted.txt", "Unlisted.txt"}})
        EXPECT_EQ(ResourceMgr::GetExtractPath(path), m_Data / ("extract/" + copy));
}

TEST_F(TextTest, TheCacheServesLaterReadsWithoutLoading) {
    const std::string content = Testing::NoiseBytes(300'000);
    Host("Assets/Big.bytes", content);
    Host("Assets/Empty.bytes", "");
    Start();
    EXPECT_FALSE(ResourceMgr::Extract("Assets/Big.bytes")) << "It has not been downloaded.";

    // The first pass loads both assets and writes their copies. Collect then drops the assets, so
    // a count of 0 in the second pass shows that the files alone answered. The empty asset shows
    // that a copy of length 0 still counts as cached.
    for (const bool isCached : {false, true}) {
        EXPECT_EQ(ResourceMgr::LoadTextBytesFromCache("Assets/Big.bytes"), Base::ToBytes(content));
        EXPECT_EQ(ResourceMgr::LoadTextUnmanagedStreamFromCache("Assets/Empty.bytes")->Length(), 0);
        EXPECT_EQ(ResourceMgr::AssetCount(), isCached ? 0 : 2);
        ResourceMgr::Collect();
    }
    EXPECT_EQ(Extracted("Assets/Big.bytes"), content);
}

TEST_F(TextTest, AHandleThatOutlastsAnUpdateIsNotCopiedAsTheNewVersion) {
    const std::string path = "Assets/News.txt";
    Ship(path, "old");
    Start();
    // This stream keeps the old asset alive across the update, while the catalogue moves on to the
    // new hash.
    auto held = ResourceMgr::LoadTextUnmanagedStream(path);
    m_Content.Write(path, "new");
    Publish();
    Await(ResourceMgr::UpdateChanges({}, {}, {}));
    Await(ResourceMgr::PullManifest({UpdateType::UpdateInLogo}));

    EXPECT_EQ(ResourceMgr::LoadTextBytesFromCache(path), Base::ToBytes("old"));
    // Copying now would store the old text under the new version's name, and later reads would
    // take it for current. Reading still works and gives the old bytes, but extraction is refused.
    EXPECT_FALSE(ResourceMgr::Extract(path));
    EXPECT_FALSE(Await(ResourceMgr::ExtractAsync(path)));

    // Once the last holder is gone and the asset collected, the next load reads the new bundle and
    // may write its copy.
    held.reset();
    ResourceMgr::Collect();
    EXPECT_EQ(ResourceMgr::LoadTextBytesFromCache(path), Base::ToBytes("new"));
    EXPECT_EQ(Extracted(path), "new");
}

TEST_F(TextTest, ADefaultTargetDisplacesOnlyItsOwnOlderVersions) {
    Ship("Assets/x.txt", "text");
    Ship("Assets/x.json", "json");
    Start();
    // Both assets share the folder "Assets/x", because the extension is not part of it. Old
    // versions are therefore told apart by extension: extracting the .txt spares this .json,
    // extracting the .json removes it.
    const std::string older = m_Data.Write("extract/Assets/x/0123.json", "old");
    EXPECT_TRUE(ResourceMgr::Extract("Assets/x.txt"));
    EXPECT_TRUE(Base::FileExists(older));
    EXPECT_TRUE(Await(ResourceMgr::ExtractAsync("Assets/x.json")));
    EXPECT_FALSE(Base::FileExists(older));
    EXPECT_EQ(Extracted("Assets/x.txt") + Extracted("Assets/x.json"), "textjson");
}

TEST_F(TextTest, ACallersTargetEmptiesItsFolderAndWritersTakeTurns) {
    const std::string content = Testing::NoiseBytes(2'000'000);
    Ship("Assets/Movie.bytes", content);
    Start();
    const std::string target = m_Data / "own/movie";
    const std::string neighbour = m_Data.Write("own/other.txt", "");
    const std::string below = m_Data.Write("own/below/kept.txt", "");
    // Holds one reference throughout. The count of 1 at the end shows that all five writers gave
    // theirs back.
    ResourceMgr::LoadResource<TextAsset>("Assets/Movie.bytes");

    std::vector<Task<bool>> writers;
    for (int i = 0; i < 4; ++i)
        writers.push_back(ResourceMgr::ExtractAsync("Assets/Movie.bytes", target));
    // A blocking extraction joins four pending ones on the same target. They must take turns, or
    // the file could end up with mixed content.
    EXPECT_TRUE(ResourceMgr::Extract("Assets/Movie.bytes", target));
    for (const auto& writer : writers)
        EXPECT_TRUE(Await(writer));

    EXPECT_EQ(Read(target), content);
    // The neighbour in the target's own folder is gone, while the file in the subfolder stays.
    EXPECT_THAT(Base::ListFiles(m_Data / "own"),
                ElementsAre(Field(&Base::FileEntry::path, below), Field(&Base::FileEntry::path, target)));
    EXPECT_EQ(References("Assets/Movie.bytes"), 1);
}

TEST_F(TextTest, FailedWritesAreReportedAndReleaseTheAsset) {
    const std::string path = "Assets/A.txt";
    Ship(path, "a");
    Start();
    // A file named like the extract folder prevents the folders from being created. Extraction of
    // the asset then throws, whereas the bundle form throws or returns false depending on its
    // arguments.
    const std::string blocker = m_Data.Write("extract", "a file in the folder's place");
    EXPECT_THROW(ResourceMgr::LoadTextBytesFromCache(path), Base::IoError);
    EXPECT_THROW(Await(ResourceMgr::ExtractAsync(path), 0), Base::IoError);
    EXPECT_THROW(Await(ResourceMgr::ExtractBundleAsync(BundleOf(path), false, false), 0), Base::IoError);
    EXPECT_FALSE(Await(ResourceMgr::ExtractBundleAsync(BundleOf(path)), 0));
    EXPECT_THAT(TakeErrors(), IsEmpty());

    Base::DeleteFile(blocker);
    // Now a folder stands where the copy itself should go. This failure is logged and returned as
    // false, and the call that passes false as its third argument logs it and throws as well.
    Base::CreateFolders(ResourceMgr::GetExtractPath(path));
    EXPECT_FALSE(ResourceMgr::Extract(path));
    EXPECT_FALSE(Await(ResourceMgr::ExtractAsync(path), 0));
    EXPECT_THROW(Await(ResourceMgr::ExtractAsync(path, "", false), 0), Base::IoError);
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(3), Each(HasSubstr(HashOf(path)))));
    EXPECT_EQ(References(path), 0);
}

TEST_F(TextTest, NoPathLeadsOutOfTheExtractFolder) {
    // Taking the extension out of this harmless path leaves "../victim".
    const std::string disguised = "..txt./victim.txt";
    Ship(disguised, "hostile");
    Start();
    // It ends in .txt like the disguised asset, so clearing away older versions in an escaped
    // folder would delete it.
    const std::string canary = m_Data.Write("victim/canary.txt", "alive");
    // The folder has to exist for a path such as "extract/../victim" to be one the file system can
    // follow.
    Base::CreateFolders(m_Data / "extract");

    EXPECT_FALSE(ResourceMgr::Extract(disguised));
    EXPECT_FALSE(Await(ResourceMgr::ExtractBundleAsync(BundleOf(disguised))));
    for (const std::string& path : {disguised, "../victim/canary.txt"s}) {
        EXPECT_EQ(ResourceMgr::GetExtractPath(path), "");
        EXPECT_FALSE(ResourceMgr::LoadTextUnmanagedStreamFromCache(path));
    }
    // One message for each extraction and two for each path in the loop make six.
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(6), Each(HasSubstr("outside the extract folder"))));
    EXPECT_THAT(Base::ListFiles(m_Data / "victim"), ElementsAre(Field(&Base::FileEntry::path, canary)));
}

TEST_F(TextTest, AStreamedBundleIsExtractedUnderTheNamesThatResolve) {
    Ship("Assets/Intro.mp4.bytes", "intro", "movies.ab");
    Ship("Assets/Outro.mp4.bytes", "outro", "movies.ab");
    // Outro gets an address without ".bytes", and its copy is named after that. Intro has none and
    // keeps its full path.
    Address("Assets/Outro.mp4", "Assets/Outro.mp4.bytes");
    Start();

    const auto first = ResourceMgr::ExtractBundleAsync("movies.ab", true);
    // The same bundle is requested again before the first request has been awaited, and both have
    // to succeed.
    EXPECT_TRUE(ResourceMgr::ExtractBundleAsync("movies.ab", true).Result());
    EXPECT_TRUE(Await(first));
    EXPECT_EQ(Extracted("Assets/Intro.mp4.bytes"), "intro");
    EXPECT_EQ(Extracted("Assets/Outro.mp4"), "outro");
}

} // namespace
