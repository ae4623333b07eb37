/*
 * Turns the files a test names into packed bundles and starts the resource system on them. Ship
 * and Host write the content to one folder and note it in separate lists; RunPacker describes
 * these as two sources, "Main" inside the package and "Hosted" on the server. Content and
 * addresses must be named before Start, which packs once, serves the result and initializes.
 * Publish packs again for the server.
 */
#include "ContentTest.h"

#include "base/io/Path.h"
#include "pack/Packer.h"
#include "qor/resources/Module.h"
#include "qor/resources/bundle/BundleManager.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/download/CacheWatcher.h"

using namespace Qor;
using namespace Qor::ResourceManagement;
using Base::Json;

namespace Testing {

void ContentTest::Ship(const std::string& path, const std::string& content, const std::string& bundle) {
    Add(m_Shipped, path, content, bundle);
}

void ContentTest::Host(const std::string& path, const std::string& content,
                       const std::string& streamingGroup) {
    Bundle& bundle = Add(m_Hosted, path, content, {});
    if (!streamingGroup.empty())
        bundle.groups.emplace_back(streamingGroup);
}

std::string ContentTest::ShipAtlas(const std::string& tag, const std::vector<std::string>& pictures) {
    Json::Array sprites;
    for (const std::string& picture : pictures) {
        Ship(picture, Picture());
        // A sprite takes its name from the file without folder and extension, so
        // "Assets/Ui/Sword.png" is found in the atlas as "Sword".
        sprites.emplace_back(
            Json::Object{{"name", Base::FileStem(picture)}, {"texture", Json::Parse(Link(picture))}});
    }
    std::string path = "Assets/" + tag + ".spriteatlas";
    Ship(path, Json(Json::Object{{"sprites", sprites}}).ToString());
    return path;
}

void ContentTest::Address(const std::string& address, const std::string& path) {
    m_Addresses.Set(address, path);
}

void ContentTest::Start() {
    RegisterModule();
    RunPacker(m_Package.Path());
    m_Server.ServeFolder(m_Work / "server");
    ResourceMgr::SetRootPath(m_Server.Url());
    Await(ResourceMgr::Init(), 0);
    StepUntil(&CacheWatcher::Ready, 0);
    // The package does not list hosted files, so their catalogue has to be fetched and merged
    // before a test can load them. Without hosted files this is skipped, and the server's sources
    // stay unread until Publish.
    if (!m_Hosted.empty()) {
        FetchSources();
        Await(ResourceMgr::PullManifest({UpdateType::UpdateOnDemand}), 0);
    }
}

void ContentTest::Publish() {
    // The empty package path leaves the package as Start packed it, so the game still holds the
    // old content while the server offers the new version.
    RunPacker({});
    FetchSources();
}

std::string ContentTest::Picture() {
    return std::string(Base::AsText(Engine::Create<Engine::Texture>(2, 2)->EncodePng()));
}

std::string ContentTest::Link(const std::string& path) {
    return Json(Json::Object{{"asset", path}}).ToString();
}

std::string ContentTest::BundleOf(const std::string& path) {
    return Base::Require(BundleManager::GetBundleName(path), path).bundleName;
}

bool ContentTest::IsBundleLoaded(const std::string& assetPath) {
    return BundleManager::FindBundle(BundleOf(assetPath)) != nullptr;
}

int ContentTest::References(const std::string& path) {
    // Needs a path that has a handle. Where the handle may be gone, ask FindAsset instead.
    return Base::Require(AssetManager::FindAsset(path), path).references();
}

ContentTest::Bundle& ContentTest::Add(Bundles& bundles, const std::string& path, const std::string& content,
                                      std::string bundle) {
    m_Content.Write(path, content);
    // "Assets/A.txt" gets the bundle "Assets_A.txt.ab". A repeated call for the same path lists
    // the asset twice, so new content for a later Publish is written straight to m_Content.
    if (bundle.empty())
        bundle = Base::ReplaceAll(path, "/", "_") + ".ab";
    bundles[bundle].assets.emplace_back(path);
    return bundles[bundle];
}

Json::Object ContentTest::Describe(const std::string& name, const char* updateType,
                                   const Bundles& bundles) const {
    Json::Array described;
    for (const auto& [bundleName, bundle] : bundles)
        described.emplace_back(
            Json::Object{{"name", bundleName}, {"assets", bundle.assets}, {"groups", bundle.groups}});
    return {{"name", name}, {"version", m_Version}, {"updateType", updateType}, {"bundles", described}};
}

void ContentTest::RunPacker(const std::string& package) {
    // Describe reads the version, so it is raised first: Start packs version 1 and the first
    // Publish version 2, for both sources alike.
    ++m_Version;
    Json shipped = Describe("Main", "UpdateInLogo", m_Shipped);
    shipped.Set("inPackage", true);
    // Addresses are filed under the variant in use and belong to the main source, even when they
    // point to a hosted file.
    shipped.Set("addresses", Json::Object{{ResourceMgr::UsingVariant(), m_Addresses}});
    const Json description =
        Json::Object{{"sources", Json::Array{shipped, Describe("Hosted", "UpdateOnDemand", m_Hosted)}}};
    Pack::Run({.description = m_Work.Write("pack.json", description.ToString()),
               .content = {m_Content.Path()},
               .package = package,
               .server = m_Work / "server"});
}

void ContentTest::FetchSources() {
    const std::string url = ResourceMgr::RootPath() + "/android/SourceManifest";
    BundleSourceMgr::SetRemote(Await(BundleSourceMgr::ReadLocalBundleSourceManifest(url), 0));
}

} // namespace Testing
