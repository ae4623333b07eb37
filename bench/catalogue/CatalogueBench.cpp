/*
 * Compares building a BundleManifest from a catalogue of 10,000 bundles and 100,000 assets with
 * plain zlib inflation of the same file's entry, which parses nothing. Both sides take the bytes
 * from Catalogue(), which makes them on its first call, outside the timed loops.
 */
#include "base/archive/ZipReader.h"
#include "base/crypto/Digest.h"
#include "base/io/File.h"
#include "qor/resources/catalogue/BundleManifest.h"
#include "support/Comparison.h"
#include "support/Folders.h"

#include <fmt/format.h>
#include <zlib.h>

using namespace Base;
using namespace Qor::ResourceManagement;

namespace {

constexpr std::size_t Bundles = 10'000;
constexpr std::size_t AssetsPerBundle = 10;

Bytes MakeCatalogue() {
    // Bundle 1234 is "world.area12.props1234.ab"; it depends on bundle 617 and holds props 12340
    // to 12349.
    const auto nameOf = [](std::size_t bundle) {
        return fmt::format("world.area{}.props{}.ab", bundle / 100, bundle);
    };
    BundleDatas image;
    for (std::size_t bundle = 0; bundle < Bundles; ++bundle) {
        const std::string name = nameOf(bundle);
        image.Datas.Add(name,
                        std::make_shared<BundleData>(BundleData{.bundleHash = ToHex(Md5(AsBytes(name))),
                                                                .bundleCrc = Crc32(AsBytes(name)),
                                                                .bundleDependencies = {nameOf(bundle / 2)},
                                                                .bundleSize = 100'000}));
        for (std::size_t asset = 0; asset < AssetsPerBundle; ++asset)
            image.Names.Add(fmt::format("Assets/Q7/Res/World/Area{}/Props{}/Prop_{}.prefab", bundle / 100,
                                        bundle, bundle * AssetsPerBundle + asset),
                            std::make_shared<BundleName>(name));
    }
    const Testing::TemporaryFolder folder;
    BundleDatas::Serialize(folder / "catalogue", image);
    // The bytes are in memory before the temporary folder goes out of scope.
    return ReadAllBytes(folder / "catalogue");
}

const Bytes& Catalogue() {
    static const Bytes file = MakeCatalogue();
    return file;
}

void Read(benchmark::State& state) {
    const Bytes& file = Catalogue();
    for (auto _ : state) {
        auto manifest = BundleManifest::Create(file);
        state.PauseTiming();
        if (!manifest || manifest->Names().size() != Bundles * AssetsPerBundle)
            state.SkipWithError("assets are missing");
        // Destroys the manifest while the clock is stopped, so that freeing it is not counted.
        manifest = nullptr;
        state.ResumeTiming();
    }
}

void Inflate(benchmark::State& state) {
    // A zip entry's local header has 30 fixed bytes and then the name, so the data starts at 30 +
    // 11 = 41, given a header without an extra field.
    constexpr std::size_t EntryStart = 30 + std::string_view("BundleDatas").size();
    Bytes file = Catalogue();
    Bytes entry(ZipReader::FromMemory(file).Entry(0).size);
    for (auto _ : state) {
        // The input runs on past the entry to the end of the file; inflation stops by itself where
        // the deflate stream ends.
        z_stream stream{.next_in = file.data() + EntryStart,
                        .avail_in = static_cast<uInt>(file.size() - EntryStart),
                        .next_out = entry.data(),
                        .avail_out = static_cast<uInt>(entry.size())};
        // Negative window bits select raw deflate, as zip entries carry no zlib header.
        inflateInit2(&stream, -MAX_WBITS);
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("the entry did not inflate");
        inflateEnd(&stream);
    }
}

const Bench::Comparison g_Read("catalogue-read", 4.0, &Read, &Inflate);

} // namespace
