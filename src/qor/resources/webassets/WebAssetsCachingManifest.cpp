/*
 * Turns the list of cached versions into bytes and back: a count, then each entry's fields in a
 * fixed order. Lookups are linear scans by exact text, and WriteCache keeps one entry for a URL by
 * updating it in place.
 */
#include "qor/resources/webassets/WebAssetsCachingManifest.h"

#include "base/Error.h"
#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"
#include "qor/common/D.h"

#include <algorithm>

using namespace Base;

namespace Qor {

void WebAssetCache::Read(BinaryReader& reader) {
    url = reader.ReadText();
    version = reader.ReadText();
    cacheTime = reader.Read<std::int64_t>();
    expiration = reader.Read<std::int32_t>();
}

void WebAssetCache::Write(BinaryWriter& writer) const {
    // The order and widths must match Read, since the format carries no field names.
    writer.WriteText(url);
    writer.WriteText(version);
    writer.Write<std::int64_t>(cacheTime);
    writer.Write<std::int32_t>(expiration);
}

bool WebAssetsCachingManifest::IsVersionCached(std::string_view url, std::string_view version) const {
    return std::ranges::any_of(assetCaches, [&](const WebAssetCache& entry) {
        return entry.url == url && entry.version == version;
    });
}

void WebAssetsCachingManifest::WriteCache(const std::string& url, const std::string& version) {
    if (const auto entry = std::ranges::find(assetCaches, url, &WebAssetCache::url);
        entry != assetCaches.end())
        entry->version = version;
    else
        assetCaches.push_back({url, version});
}

Bytes WebAssetsCachingManifest::Write() const {
    BinaryWriter writer;
    writer.WriteCount(assetCaches.size());
    for (const WebAssetCache& entry : assetCaches)
        entry.Write(writer);
    return writer.Take();
}

void WebAssetsCachingManifest::Read(ByteView bytes) {
    if (bytes.empty())
        return D::Error("[WebAssetsManifest] Illegal bytes input.");
    try {
        BinaryReader reader(bytes);
        const auto count = reader.Read<std::int32_t>();
        // Cleared only once a count was read, so bytes too short for one leave the list as it was.
        // A count of zero or less gives an empty list.
        assetCaches.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            WebAssetCache entry;
            entry.Read(reader);
            // Added only when complete, so a cut inside the third entry leaves two.
            assetCaches.push_back(std::move(entry));
        }
    } catch (const Error& error) {
        D::Error("[WebAssetsManifest] Failed to read manifest: " + error.Message() + "\r\n" +
                 error.StackTrace());
    }
}

} // namespace Qor
