#pragma once

#include "base/json/Json.h"
#include "engine/assets/TextAsset.h"
#include "qor/resources/ResourceMgr.h"
#include "support/EngineTest.h"
#include "support/HttpServer.h"

namespace Testing {

/// A game whose content the test names and the packer packs: call `Ship` and `Host`, then `Start`.
class ContentTest : public EngineTest {
protected:
    /// Puts an asset into the package, in a bundle of its own unless one is named.
    void Ship(const std::string& path, const std::string& content, const std::string& bundle = {});

    /// Puts an asset on the server only, in a bundle of its own.
    void Host(const std::string& path, const std::string& content, const std::string& streamingGroup = {});

    /// Ships the pictures and an atlas of them, whose path it returns.
    std::string ShipAtlas(const std::string& tag, const std::vector<std::string>& pictures);

    void Address(const std::string& address, const std::string& path);

    /// Packs, starts the resource system, and merges the catalogue of what is hosted.
    void Start();

    /// Adds the content as it is now to the server as the next version, and fetches the server's sources.
    void Publish();

    static std::string Picture();
    static std::string Link(const std::string& path);
    static std::string BundleOf(const std::string& path);
    static bool IsBundleLoaded(const std::string& assetPath);
    static int References(const std::string& path);

    TemporaryFolder m_Content;
    HttpServer m_Server;

private:
    struct Bundle {
        Base::Json::Array assets;
        Base::Json::Array groups;
    };
    using Bundles = std::map<std::string, Bundle>;

    Bundle& Add(Bundles& bundles, const std::string& path, const std::string& content, std::string bundle);
    Base::Json::Object Describe(const std::string& name, const char* updateType,
                                const Bundles& bundles) const;
    void RunPacker(const std::string& package);
    static void FetchSources();

    TemporaryFolder m_Work;
    Bundles m_Shipped;
    Bundles m_Hosted;
    Base::Json m_Addresses = Base::Json::Object();
    int m_Version = 0;
};

} // namespace Testing
