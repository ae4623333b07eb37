#pragma once

#include "base/json/Json.h"
#include "pack/Content.h"
#include "qor/resources/bundle/BundleSource.h"

namespace Pack {

struct BundleDescription {
    std::string name;
    std::vector<std::string> assets; ///< Files, with the folders expanded.
    std::vector<std::string> groups;
    bool isStreamed = false;
};

struct SourceDescription {
    std::shared_ptr<Qor::ResourceManagement::BundleSource> source;
    bool isInPackage = false;
    std::vector<BundleDescription> bundles;
    Qor::ResourceManagement::Address addresses;
};

/// What to pack, checked against the content.
struct Description {
    /// Throws with the file, the place in it and the cause.
    static Description Read(const std::string& path, const Content& content);

    std::string platform = "android";
    Base::Json player = Base::Json::Object();        ///< Becomes the package's "player.json".
    std::map<std::string, std::string> packageFiles; ///< Content paths by their paths in the package.
    std::vector<SourceDescription> sources;

    /// The name of the bundle that holds each asset.
    std::map<std::string, std::string> holders;
};

/// Puts `place` before the message of whatever `work` throws.
template <class Work>
auto At(const std::string& place, Work work) {
    try {
        return work();
    } catch (const Base::Error& error) {
        throw Base::InvalidDataError(place + ": " + error.Message());
    }
}

} // namespace Pack
