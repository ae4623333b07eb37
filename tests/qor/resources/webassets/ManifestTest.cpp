/*
 * Pins the manifest's byte format against Python's struct module and checks how much survives when
 * damaged bytes are read.
 */
#include "qor/resources/webassets/WebAssetsCachingManifest.h"
#include "support/EngineTest.h"
#include "support/Process.h"

using namespace Base;
using namespace Qor;
using namespace testing;

namespace {

using WebAssetsManifestTest = Testing::EngineTest;

TEST_F(WebAssetsManifestTest, WritesWhatAnotherProgramWritesForTheSameEntries) {
    WebAssetsCachingManifest manifest;
    manifest.assetCaches = {{"é", "old", -2, 7}};
    manifest.WriteCache(std::string(200, 'u'), "1");
    // Changes only the version of the entry already there, so -2 and 7 stay, while the new entry
    // above has zeros in their place.
    manifest.WriteCache("é", "new");

    // Integers are little-endian, and a string carries its byte length in groups of seven bits,
    // low group first: 200 is c8 01, since 0x48 + 1 * 128 = 200.
    const std::string script = m_Data.Write("manifest.py", R"(import struct, sys
sys.stdout.buffer.write(struct.pack('<i', 2) + b'\x02\xc3\xa9\x03new' + struct.pack('<qi', -2, 7)
                        + b'\xc8\x01' + b'u' * 200 + b'\x011' + struct.pack('<qi', 0, 0)))");
    EXPECT_EQ(manifest.Write(), ToBytes(Testing::RunCommand("/usr/bin/python3 " + script).output));
}

TEST_F(WebAssetsManifestTest, KeepsWhatComesBeforeTheDamage) {
    const Bytes whole = WebAssetsCachingManifest{{{"a", "1"}, {"b", "1"}, {"c", "1"}}}.Write();
    // Empty input leaves the earlier entry alone. An entry takes 16 bytes here, so losing 5 spoils
    // only the third. Then come a count and a string length of 2147483647 each, and last a count
    // of -1, which reads as no entries.
    const struct {
        Bytes bytes;
        std::size_t entries;
        const char* error;
    } cases[] = {{{}, 1, "Illegal bytes input."},
                 {{whole.begin(), whole.end() - 5}, 2, "Failed to read manifest: "},
                 {{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 0, "Failed to read manifest: "},
                 {{0xFF, 0xFF, 0xFF, 0xFF}, 0, nullptr}};
    for (const auto& [bytes, entries, error] : cases) {
        SCOPED_TRACE(bytes.size());
        WebAssetsCachingManifest manifest{{{"earlier", "1"}}};
        manifest.Read(bytes);
        EXPECT_THAT(manifest.assetCaches, SizeIs(entries));
        if (error)
            EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(error)));
    }
}

} // namespace
