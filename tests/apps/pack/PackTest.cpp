/*
 * Runs the built `qor-pack` on a small content folder and checks its exit codes, its messages and
 * the files it writes. The fixture gives each test a temporary folder of its own; its helper
 * writes `pack.json` around the given bundles and starts the tool inside that folder, so that
 * relative output paths land there. Results are read back with the program's own readers and
 * compared with `diff` and `unzip`.
 */
#include "base/archive/ZipReader.h"
#include "base/crypto/Ed25519.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "qor/resources/catalogue/BundleDatas.h"
#include "support/Folders.h"
#include "support/Process.h"

#include <gmock/gmock.h>

using namespace Base;
using namespace Testing;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class PackTest : public testing::Test {
protected:
    PackTest() {
        // The link from this prefab to `Art/hero.txt` is the dependency that the tests expect the
        // tool to find.
        m_Folder.Write("content/Ui/Hero.prefab",
                       R"({"components": [{"fields": {"skin": {"asset": "Art/hero.txt"}}}]})");
        m_Folder.Write("content/Art/hero.txt", "skin");
        m_Folder.Write("content/Code/Game.dll.bytes", "code");
        // Malformed on purpose: a bundle with this scene alone must fail with the parser's
        // message.
        m_Folder.Write("content/Level.scene", "{");
        m_Folder.Write("content/Package/built-in/a.txt", "built in");
    }

    // `bundles` is pasted as it is into the JSON list, so a test can also close that list and add
    // fields or sources after it.
    CommandResult Pack(const std::string& bundles,
                       const std::string& options = "--package out --server out/server") {
        m_Folder.Write(
            "pack.json",
            R"({"package": "Package", "player": {"firstScene": "A.scene"}, "sources": [{"name": "Main",
            "version": 1, "updateType": "UpdateInLogo", "inPackage": true, "bundles": [)" +
                bundles + "]}]}");
        return RunCommand("cd " + m_Folder.Path() + " && " + BuildPath("bin/qor-pack") +
                          " pack.json --content content " + options);
    }

    TemporaryFolder m_Folder;
};

TEST_F(PackTest, FindsDependenciesAndGivesTheSameBytesEveryTime) {
    const std::string bundles =
        R"({"name": "ui.ab", "assets": ["Ui"]}, {"name": "art.ab", "assets": ["Art"]})";
    EXPECT_THAT(Pack(bundles).output, HasSubstr("2 assets in 2 bundles"));
    // New modification times must not reach the output: the comparison with the second pack below
    // would show them.
    RunCommand("find " + m_Folder / "content" + " -exec touch -d 2001-01-01 {} +");
    Pack(bundles, "--package again --server again/server");
    // `diff -r` succeeds only when both trees have the same files and bytes, and only then does
    // `unzip -t` check the archive.
    EXPECT_EQ(RunCommand("cd " + m_Folder.Path() +
                         " && diff -r out again && unzip -t out/streaming-assets/AssetBundles/ui.ab")
                  .exitCode,
              0);
    // The output of the first run is still in `out`, so unchanged bundles must not count as new.
    EXPECT_THAT(Pack(bundles).output, HasSubstr("0 new bundles"));

    const auto catalogue =
        Qor::ResourceManagement::BundleDatas::Deserialize(m_Folder / "out/server/android/manifest/Main/1");
    // Nothing in `pack.json` states this dependency; it can only come from the link in the prefab.
    EXPECT_THAT(catalogue->Datas.At("ui.ab")->bundleDependencies, ElementsAre("art.ab"));
    EXPECT_EQ(ReadAllText(m_Folder / "out/built-in/a.txt"), "built in");
}

TEST_F(PackTest, SignsAssembliesAndShipsThePublicKey) {
    // An assertion that ends the test, since nothing after it means anything without a key.
    ASSERT_EQ(RunCommand("openssl genpkey -algorithm ed25519 -out " + m_Folder / "key.pem").exitCode, 0);
    Pack(R"({"name": "code.ab", "assets": ["Code"]})",
         "--package out --sign-key key.pem --set Server=http://a/?b=c");

    // The tool is given the private key alone, so the public key in the settings must come from
    // it. Verifying with that shipped key shows that the two belong together.
    const Json settings = Json::Parse(ReadAllText(m_Folder / "out/player.json")).At("settings");
    const Bytes signature = ZipReader::FromFile(m_Folder / "out/streaming-assets/AssetBundles/code.ab")
                                .Read("Code/Game.dll.sig.bytes");
    EXPECT_TRUE(Ed25519::Verify(settings.At("HotUpdatePublicKey").AsString(), AsBytes("code"), signature));
    // The value has an equals sign of its own, so only the first one may separate name from value.
    EXPECT_EQ(settings.At("Server").AsString(), "http://a/?b=c");
}

TEST_F(PackTest, NamesTheFileAndTheCauseAndWritesNothing) {
    // The second text of each pair is a regular expression, searched for anywhere in the output.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "a", "assets": ["Nope"]})", "pack.json: source Main: bundle a: .*\"Nope\""},
        {R"({"name": "a", "asets": []})", "pack.json: .*\"asets\" is not one of"},
        {R"({"name": "../a", "assets": []})", "cannot be a file's name"},
        {R"({"name": "main", "assets": []})", "\"main\" is taken"},
        {R"({"name": "a", "assets": ["Art"]}, {"name": "b", "assets": ["Art/hero.txt"]})", "already in a"},
        {R"({"name": "a", "assets": ["Ui"]})",
         "Ui/Hero.prefab: It links to Art/hero.txt, which is in no bundle"},
        {R"({"name": "a", "assets": ["Level.scene", "Art"]})", "can hold nothing else"},
        {R"({"name": "a", "assets": ["Level.scene"]})", "Level.scene: Malformed JSON"},
    };
    for (const auto& [bundles, message] : cases) {
        const CommandResult result = Pack(bundles);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.output, ContainsRegex(message));
    }
    // This text closes the bundle list and the source Main, then opens a source B, whose empty
    // list takes the closing brackets that `Pack` appends.
    EXPECT_THAT(Pack(R"({"name": "a", "assets": ["Art"]}], "addresses": {"en": {"x": "Art/hero.txt"},
                        "EN": {"x": "Art/hero.txt"}}}, {"name": "B", "version": 1,
                        "updateType": "UpdateInGame", "bundles": [)")
                    .output,
                HasSubstr("differ only in case"));
    // All runs above share one folder, so this single check covers every one of them.
    EXPECT_FALSE(FolderExists(m_Folder / "out"));
}

} // namespace
