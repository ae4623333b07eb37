#pragma once

#include "base/io/BinaryReader.h"
#include "base/io/BinaryWriter.h"

/// The records of text-asset extraction in their stored forms. A read that fails throws `InvalidDataError`
/// and keeps what it has read so far.
namespace Qor::ResourceManagement {

struct BundleHash {
    std::string name;
    std::string hash;

    void Read(Base::BinaryReader& reader);
    void Write(Base::BinaryWriter& writer) const;
};

/// The versions of the bundles that were extracted.
struct BundleHashes {
    std::vector<BundleHash> hashes;

    bool Contains(std::string_view bundleName) const;
    void Read(Base::BinaryReader& reader);
    void Write(Base::BinaryWriter& writer) const;
};

struct BundleAssetPattern {
    std::string bundleName;
    std::vector<std::string> extensions;

    void Read(Base::BinaryReader& reader);
    void Write(Base::BinaryWriter& writer) const;
};

/// A list of what to extract, for the game's tools; the extractor's own list is fixed.
struct BundleTextAssetExtractPatterns {
    std::vector<BundleAssetPattern> patterns;
    std::vector<std::string> assets;

    /// Adds to `patterns`, and replaces `assets`.
    void Read(Base::BinaryReader& reader);
    void Write(Base::BinaryWriter& writer) const;
};

} // namespace Qor::ResourceManagement
