#pragma once

#include "base/Bytes.h"

#include <string>

namespace Base {
class BinaryReader;
class BinaryWriter;
} // namespace Base

namespace Qor {

/// Says which version of a URL its cache file holds.
struct WebAssetCache {
    std::string url;
    std::string version;
    std::int64_t cacheTime = 0;  ///< Only carried from file to file.
    std::int32_t expiration = 0; ///< Likewise.

    void Read(Base::BinaryReader& reader);
    void Write(Base::BinaryWriter& writer) const;
};

/// The list of cached web assets and its file form. One thread at a time.
class WebAssetsCachingManifest {
public:
    bool IsVersionCached(std::string_view url, std::string_view version) const;

    /// A known URL keeps its place in the list.
    void WriteCache(const std::string& url, const std::string& version);

    Base::Bytes Write() const;

    /// Logs what is wrong with the bytes, and keeps the entries that came before the damage.
    void Read(Base::ByteView bytes);

    std::vector<WebAssetCache> assetCaches;
};

} // namespace Qor
