#include "../support/Engine.h"
#include "base/Error.h"
#include "base/archive/ZipWriter.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLoader.h"
#include "engine/graphics/Module.h"

#include <array>

using namespace Base;
using namespace Engine;

namespace {

constexpr std::array<std::string_view, 14> Extensions{
    ".png",    ".jpg",      ".texture", ".asset",   ".mesh",   ".sheet", ".spriteatlas",
    ".sprite", ".material", ".shader",  ".compute", ".prefab", ".scene", ".txt"};

/// Opens the file as a bundle and loads each of its assets, scenes as the only scene.
void OpenAndLoad(const std::string& path) {
    std::optional<AssetBundle::Contents> contents;
    try {
        contents = AssetBundle::Contents::Open(path);
    } catch (const InvalidDataError&) {
        return;
    }
    std::vector<std::string> paths;
    for (const auto& [asset, entry] : contents->entries)
        paths.push_back(asset);
    const Handle<AssetBundle> bundle = Create<AssetBundle>(std::move(*contents));
    for (const std::string& asset : paths) {
        if (asset.ends_with(Scene::Extension)) {
            SceneLoader::LoadAsync(asset, SceneLoadMode::Single);
            FrameLoop::Step(0);
        } else {
            bundle->LoadWithSubAssets(asset);
        }
    }
    bundle->Unload(true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzzing::StartEngine();
    RegisterGraphicsModule();
    return 0;
}

/// The input is read as a whole bundle, and as the one asset of a sound bundle, which chance would never
/// find; its first byte picks the asset's extension.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string path = Fuzzing::Scratch() + "/bundle";
    Fuzzing::Place(path, {data, size});
    OpenAndLoad(path);

    const std::string asset = "Assets/A" + std::string(Extensions[data[0] % Extensions.size()]);
    ZipWriter archive;
    archive.Add(AssetBundle::IndexName, AsBytes(R"({"assets": [")" + asset + R"("]})"));
    archive.Add(asset, {data + 1, size - 1}, ZipWriter::Stored);
    archive.Save(path);
    OpenAndLoad(path);
    return 0;
}
