/*
 * Measures how the cost of finding an asset depends on the catalogue's size, by loading and
 * releasing the same 100 assets with 100,000 and with 1,000 names listed. Package packs the
 * assets, pads the catalogue and starts the resource module on it. The module and the engine's
 * facts are shared by the whole process, so a completed run unloads what it loaded.
 */
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "pack/Packer.h"
#include "qor/resources/Module.h"
#include "qor/resources/ResourceMgr.h"
#include "qor/resources/catalogue/BundleDatas.h"
#include "support/Comparison.h"
#include "support/Folders.h"

#include <fmt/format.h>

using namespace Qor;
using namespace Qor::ResourceManagement;

namespace {

constexpr int LiveAssets = 100;
constexpr int AssetsPerBundle = 10;

std::string PathOf(const char* folder, int index) {
    return fmt::format("Assets/Res/{}/Asset{:06}.bytes", folder, index);
}

/// A package of real assets whose catalogue lists others, ahead of them, up to `catalogueSize`.
struct Package {
    // The size counts asset names: 1,000 gives 900 idle names in 90 bundles, which are listed but
    // have no files.
    explicit Package(int catalogueSize) {
        for (int i = 0; i < LiveAssets; ++i)
            folder.Write("content/" + PathOf("Live", i), "content");
        const std::string description = folder.Write("pack.json", R"({"sources": [{
            "name": "Main", "version": 1, "updateType": "UpdateInLogo", "inPackage": true,
            "bundles": [{"name": "live.ab", "assets": ["Assets"]}]}]})");
        // Has to come before the padding, which reads back the catalogue that the packer wrote.
        Pack::Run({.description = description, .content = {folder / "content"}, .package = folder.Path()});

        BundleDatas catalogue;
        for (int i = 0; i < catalogueSize - LiveAssets; ++i) {
            const std::string bundle = fmt::format("idle{}.ab", i / AssetsPerBundle);
            // Ten consecutive assets share a bundle, so its name comes up again and TryAdd keeps
            // the first entry.
            catalogue.Datas.TryAdd(bundle, std::make_shared<BundleData>(BundleData{.bundleName = bundle}));
            catalogue.Names.Add(PathOf("Idle", i), std::make_shared<BundleName>(bundle));
        }
        const std::string file = folder / "streaming-assets/AssetBundles/Main";
        catalogue.Merge(BundleDatas::Deserialize(file).get());
        BundleDatas::Serialize(file, catalogue);
    }

    void Start() const {
        Engine::Application::Facts().streamingAssetsPath = folder / "streaming-assets";
        Engine::Application::Facts().persistentDataPath = folder / "data";
        RegisterModule();
        ResourceMgr::Refresh();
        // Init completes through frames, and nothing else steps them here.
        const auto init = ResourceMgr::Init();
        while (!init.IsDone())
            Engine::FrameLoop::Step(0);
        init.Result();
    }

    Testing::TemporaryFolder folder;
};

template <int CatalogueSize>
void LoadAndRelease(benchmark::State& state) {
    // The benchmark library may call this function several times, so the package is built once for
    // each size. Start runs on each call and points the shared facts back at this package.
    static const Package package(CatalogueSize);
    package.Start();
    if (!ResourceMgr::Exists(PathOf("Idle", CatalogueSize - LiveAssets - 1)))
        return state.SkipWithError("The catalogue is not the padded one.");

    std::vector<std::string> paths;
    // Loaded once untimed, with no Unload to match, so that the timed pairs measure the lookup and
    // not a first load.
    for (int i = 0; i < LiveAssets; ++i)
        ResourceMgr::LoadResource<Engine::TextAsset>(paths.emplace_back(PathOf("Live", i)));

    for ([[maybe_unused]] auto iteration : state) {
        for (const std::string& path : paths) {
            if (!ResourceMgr::LoadResource<Engine::TextAsset>(path))
                return state.SkipWithError("An asset did not load.");
            ResourceMgr::Unload(path);
        }
    }
    AssetManager::UnloadAll();
    ResourceMgr::Collect();
}

const Bench::Comparison lookup("asset-lookup", 1.5, &LoadAndRelease<100'000>, &LoadAndRelease<1'000>);

} // namespace
