/*
 * Looks resources up by name in a row of folders and keeps what was read, so that later callers
 * share it. Load goes through the candidate files, gets the assets of each from the shared State
 * and stops at the first one that the caller accepts. Reading can lead back here, because a link
 * inside a file goes through ResolveLink to Load while that file is still half read.
 */
#include "engine/assets/BuiltInResources.h"

#include "base/Error.h"
#include "base/Immortal.h"
#include "base/ScopeExit.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/json/Json.h"
#include "base/reflection/Type.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <set>

using namespace Base;
namespace fs = std::filesystem;

namespace Engine {
namespace {

struct State {
    std::map<std::string, AssetFormats::Assets> loaded; // By file.
    std::set<std::string> beingRead;
};

State& GetState() {
    static Immortal<State> state;
    return *state;
}

std::vector<fs::path> Folders() {
    static const fs::path programs = [] {
        std::error_code ignored;
        return fs::read_symlink("/proc/self/exe", ignored).parent_path();
    }();
    // Where the build tree and the install put them.
    std::vector<fs::path> folders{programs.parent_path() / "assets",
                                  (programs / QOR_PROGRAM_TO_ASSETS).lexically_normal()};
    if (const std::string& package = Application::Facts().dataPath; !package.empty())
        folders.insert(folders.begin(), fs::path(package) / "built-in");
    return folders;
}

/// The files with this name and any extension, in the order in which they are tried.
std::vector<std::string> FilesNamed(std::string_view name) {
    std::vector<std::string> files;
    if (!StaysBelowFolder(name))
        return files;
    for (const fs::path& folder : Folders()) {
        // For "ui/Panel" this searches the subfolder "ui" for files whose stem is "Panel", such as
        // "Panel.json".
        const fs::path wanted = folder / name;
        // Sorted, because a directory is listed in no particular order. The order of the folders
        // still comes first.
        std::set<std::string> matches;
        std::error_code ignored;
        for (const fs::directory_entry& entry : fs::directory_iterator(wanted.parent_path(), ignored))
            if (entry.path().stem() == wanted.filename() && entry.is_regular_file(ignored))
                matches.insert(entry.path());
        files.insert(files.end(), matches.begin(), matches.end());
    }
    return files;
}

AssetFormats::Assets AssetsOf(const std::string& file) {
    State& state = GetState();
    // A reference into a std::map stays valid while nested reads add other files.
    AssetFormats::Assets& assets = state.loaded[file];
    // Only the main asset is tested: once it is destroyed, the whole file is read again,
    // sub-assets included. A read that threw left no live main asset here, so the next call tries
    // again.
    if (assets.empty() || !assets.front()) {
        // When A links to B and B to A, the second request for A finds it in the set and throws
        // instead of recursing without end.
        if (!state.beingRead.insert(file).second)
            throw InvalidDataError(file + " links to itself.");
        const ScopeExit done([&] { state.beingRead.erase(file); });
        assets = AssetFormats::Read(
            {file, std::make_shared<Bytes>(ReadAllBytes(file)), &BuiltInResources::ResolveLink});
    }
    return assets;
}

} // namespace

Handle<AssetObject> BuiltInResources::Load(std::string_view name, const Type& type) {
    return Load(name, [&](Object& asset) { return asset.IsA(type); });
}

Handle<AssetObject> BuiltInResources::Load(std::string_view name,
                                           const std::function<bool(Object&)>& accept) {
    // The try surrounds both loops, so a file that cannot be read ends the search and no later one
    // is tried.
    try {
        for (const std::string& file : FilesNamed(name))
            for (const Handle<AssetObject>& asset : AssetsOf(file))
                if (asset && accept(*asset))
                    return asset;
    } catch (const Error& error) {
        Log::Error("Cannot load a built-in resource: " + error.Message());
    }
    return nullptr;
}

void BuiltInResources::Forget(const Handle<AssetObject>& asset) {
    // Emptied and not erased: AssetsOf takes an empty list as unread, and erasing would invalidate
    // this loop's iterator.
    for (auto& [file, assets] : GetState().loaded)
        if (std::ranges::find(assets, asset) != assets.end())
            assets.clear();
}

std::optional<std::string> BuiltInResources::FindFile(std::string_view relativePath) {
    if (StaysBelowFolder(relativePath))
        for (const fs::path& folder : Folders())
            if (std::string file = folder / relativePath; FileExists(file))
                return file;
    return std::nullopt;
}

Handle<Object> BuiltInResources::ResolveLink(const Json& link, const Type& wanted) {
    const std::string& name = link.At("builtIn").AsString();
    if (const Handle<AssetObject> asset = Load(name, wanted))
        return asset;
    throw InvalidDataError("There is no built-in " + wanted.FullName() + " named \"" + name + "\".");
}

} // namespace Engine
