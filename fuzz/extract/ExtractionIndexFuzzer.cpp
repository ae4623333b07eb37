/*
 * Feeds the input to two kinds of extraction records and checks that what they hold survives a
 * write and a second read. Each kind brings its own comparison, and a mismatch aborts, which the
 * fuzzer reports as a crash.
 */
#include "base/Error.h"
#include "qor/resources/extract/ExtractionRecords.h"

#include <cstdlib>

using namespace Base;
using namespace Qor::ResourceManagement;

namespace {

/// Whatever a read kept, complete or not, must come back the same from its own stored form.
template <class Records, class Compare>
void ReadAndCheck(ByteView input, Compare same) {
    Records records;
    try {
        BinaryReader reader(input);
        records.Read(reader);
    } catch (const InvalidDataError&) {
        // Damaged: what was read before the damage is kept.
    }
    BinaryWriter writer;
    records.Write(writer);
    Records again;
    BinaryReader reader(writer.View());
    // Stands outside the try on purpose: an error on data that Write has just produced escapes and
    // ends the run as a finding.
    again.Read(reader);
    // Bytes left over mean that Write stored more than Read takes back, even if the records
    // compare equal.
    if (!same(records, again) || reader.Remaining() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAndCheck<BundleHashes>({data, size}, [](const BundleHashes& a, const BundleHashes& b) {
        return std::ranges::equal(a.hashes, b.hashes, [](const BundleHash& x, const BundleHash& y) {
            return x.name == y.name && x.hash == y.hash;
        });
    });
    ReadAndCheck<BundleTextAssetExtractPatterns>(
        {data, size}, [](const BundleTextAssetExtractPatterns& a, const BundleTextAssetExtractPatterns& b) {
            const auto samePattern = [](const BundleAssetPattern& x, const BundleAssetPattern& y) {
                return x.bundleName == y.bundleName && x.extensions == y.extensions;
            };
            return a.assets == b.assets && std::ranges::equal(a.patterns, b.patterns, samePattern);
        });
    return 0;
}
