/*
 * Stores lists of bundle sources in a file, reads them back, and pulls the manifests that the
 * sources name. A source keeps its versions in one text, which is split, ordered by number and
 * turned into one BundleManifestRequest per version. It counts as pulled only when each of these
 * requests gave a manifest. The list merely picks the sources that are wanted and lets them pull
 * side by side.
 */
#include "qor/resources/bundle/BundleSource.h"

#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "base/io/File.h"
#include "base/text/Parse.h"
#include "engine/core/Waits.h"
#include "qor/common/D.h"
#include "qor/resources/bundle/BundleManifestDownloader.h"
#include "qor/resources/catalogue/CatalogueFile.h"

#include <map>

using namespace Base;
using Engine::Task;

namespace Qor::ResourceManagement {
namespace {

constexpr std::size_t SmallestRecord = 4;

// `readEntry` runs inside the try block, so a file that cannot be read is logged like damaged
// content. The result is all or nothing: a throw halfway drops the records read so far.
std::shared_ptr<BundleSourceManifest> LoggingFailure(const std::function<Bytes()>& readEntry) {
    try {
        const Bytes content = readEntry();
        BinaryReader reader(content);
        auto manifest = std::make_shared<BundleSourceManifest>();
        for (std::size_t left = reader.ReadCount(SmallestRecord); left > 0; --left) {
            BundleSource& source = *manifest->sources.emplace_back(std::make_shared<BundleSource>());
            // The order and widths of these reads must match the writes in Serialize.
            source.name = reader.ReadText();
            source.version = reader.ReadText();
            source.update_type = static_cast<UpdateType>(reader.Read<std::uint8_t>());
            source.autoLoad = reader.Read<bool>();
        }
        return manifest;
    } catch (...) {
        D::Error("Deserialize BundleSourceManifest failed: " + CatalogueFile::FailureText("\n"));
        return nullptr;
    }
}

Task<std::shared_ptr<BundleSource>> PullSource(std::shared_ptr<BundleSource> source) {
    if (source)
        co_await source->PullBundleManifest();
    co_return source;
}

} // namespace

std::int64_t BundleSource::ParseVersion(std::string_view text) {
    if (const auto number = ParseNumber<std::int64_t>(Trim(text)))
        return *number;
    throw ConversionError("The version \"" + std::string(text) + "\" is not a number.");
}

// Compares only the stored fields; pulled manifests and the done flag do not count.
bool BundleSource::Equals(const BundleSource* other) const {
    return other && name == other->name && version == other->version && update_type == other->update_type &&
           autoLoad == other->autoLoad;
}

// Keeps the order of the text: "3, 1;2" gives "3", "1" and "2".
std::vector<std::string> BundleSource::SplitVersions() const {
    std::vector<std::string> versions = Split(ReplaceAll(version, ",", ";"), ';');
    for (std::string& piece : versions)
        piece = std::string(Trim(piece));
    return versions;
}

// A single version is returned as it stands, without being parsed. With a separator the numbers
// decide, so "9;10" gives "10", although "9" is greater as text.
std::string BundleSource::LatestVersion() const {
    return version.find_first_of(VersionSeparator) == std::string::npos ? version
                                                                        : AscendingVersions().back();
}

std::vector<std::string> BundleSource::AscendingVersions() const {
    // A multimap keeps repeated versions: "2,1,2" gives 1, 2, 2.
    std::multimap<std::int64_t, std::string> byNumber;
    for (const std::string& piece : SplitVersions())
        byNumber.emplace(ParseVersion(piece), piece);
    std::vector<std::string> versions;
    for (const auto& [number, piece] : byNumber)
        versions.push_back(piece);
    return versions;
}

Task<> BundleSource::PullBundleManifest() {
    if (IsDone())
        co_return;
    // Keeps the source alive while the coroutine is suspended, even if its list is dropped
    // meanwhile.
    const auto self = shared_from_this();
    manifests.emplace();

    std::vector<std::shared_ptr<BundleManifestRequest>> requests;
    // The versions are all parsed before the first request is sent, so a bad one throws without
    // starting a fetch.
    for (const std::string& piece : AscendingVersions())
        requests.emplace_back(BundleManifestRequest::Get(name, piece))->Send();
    // Failed requests report done too, so a missing manifest cannot block this wait.
    co_await Engine::WaitUntil([&] { return std::ranges::all_of(requests, &BundleManifestRequest::isDone); });

    manifests.emplace(); // Another pull may have ended meanwhile.
    // Requests are in ascending order, so the manifests are too, whichever arrived first.
    for (const auto& request : requests)
        if (request->data())
            manifests->push_back(request->data());
    // With versions "1;2;3" and a failure for 2, two manifests stand against three requests, so
    // the source stays open for another pull.
    m_IsDone = manifests->size() == requests.size();
}

std::shared_ptr<BundleSource> BundleSourceManifest::Get(std::string_view sourceName) const {
    const auto found = std::ranges::find(sources, sourceName, &BundleSource::name);
    return found == sources.end() ? nullptr : *found;
}

Task<> BundleSourceManifest::PullManifest() const {
    return Pull([](const BundleSource&) { return true; });
}

Task<> BundleSourceManifest::PullManifest(UpdateType updateType) const {
    // Capturing the parameter by reference works because Pull is no coroutine: it has finished
    // with the predicate when it returns.
    return Pull([&](const BundleSource& source) { return source.update_type == updateType; });
}

Task<std::shared_ptr<BundleSource>> BundleSourceManifest::PullManifest(std::string_view sourceName) const {
    return PullSource(Get(sourceName));
}

Task<> BundleSourceManifest::Pull(const std::function<bool(const BundleSource&)>& isWanted) const {
    std::vector<Task<>> pulls;
    for (const auto& source : sources)
        if (isWanted(*source))
            pulls.push_back(source->PullBundleManifest());
    return Engine::WhenAll(std::move(pulls));
}

void BundleSourceManifest::Serialize(const std::string& path, const BundleSourceManifest& o) {
    BinaryWriter writer;
    writer.WriteCount(o.sources.size());
    for (const auto& source : o.sources) {
        writer.WriteText(Require(source, "A bundle source").name);
        writer.WriteText(source->version);
        // The enum is stored in one byte. Its values run from 0 to 4, so UpdateInGame is written
        // as 3; reordering the enumerators would change the meaning of existing files.
        writer.Write<std::uint8_t>(static_cast<std::uint8_t>(source->update_type));
        writer.Write<bool>(source->autoLoad);
    }
    // The file is touched only after the whole list has been encoded, so a null source leaves the
    // former file as it was.
    CatalogueFile::Write(path, writer.View());
}

std::shared_ptr<BundleSourceManifest> BundleSourceManifest::Deserialize(const MemoryStream& stream) {
    return LoggingFailure([&] { return CatalogueFile::Read(stream); });
}

std::shared_ptr<BundleSourceManifest> BundleSourceManifest::Deserialize(const std::string& path) {
    return LoggingFailure([&] { return CatalogueFile::Read(MemoryStream(ReadAllBytes(path))); });
}

std::shared_ptr<BundleSourceManifest> BundleSourceManifest::Deserialize(ByteView bytes) {
    return Deserialize(CatalogueFile::StreamOver(bytes));
}

} // namespace Qor::ResourceManagement
