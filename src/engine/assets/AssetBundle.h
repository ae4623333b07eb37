#pragma once

#include "base/archive/ZipReader.h"
#include "engine/assets/AssetFormats.h"

#include <future>
#include <map>

namespace Engine {

class AssetBundleRequest;
class AssetRequest;

/// An open archive of asset files; docs/formats.md has the layout. Opening reads only the index.
///
///     auto bundle = AssetBundle::LoadFromFile(path);
///     auto icon = bundle->LoadAsset("Assets/Res/Icon.png", TypeOf<Texture>());
///
/// Main thread only. Every load of a path gives the same object until that is destroyed. A link to another
/// asset is looked up in the open bundles, so open a bundle's dependencies first. A load that fails logs why
/// and gives null.
class AssetBundle final : public Object {
public:
    static constexpr std::string_view IndexName = "index.json";

    /// The archive and its index; made on any thread.
    struct Contents {
        /// Throws for a file that is missing or no bundle.
        static Contents Open(const std::string& path);

        Base::ZipReader archive;
        std::map<std::string, std::size_t, std::less<>> entries; ///< By asset path.
    };

    static Handle<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(std::string path);

    /// Of the open bundles that hold this asset, the one that was opened last; null when there is none.
    static Handle<AssetBundle> Holding(std::string_view assetPath);

    /// Resolves `{"asset": path}`, with an optional sub-asset "name", and `{"builtIn": name}`. Throws on
    /// failure.
    static Handle<Object> ResolveLink(const Base::Json& link, const Base::Type& wanted);

    explicit AssetBundle(Contents contents);

    bool IsSceneBundle() const { return m_IsSceneBundle; }

    /// Null, without a log line, for a path or a type that is not there.
    Handle<AssetObject> LoadAsset(const std::string& path, const Base::Type& type);
    AssetFormats::Assets LoadWithSubAssets(const std::string& path);

    std::shared_ptr<AssetRequest> LoadAssetAsync(std::string path, const Base::Type& type);
    std::shared_ptr<AssetRequest> LoadWithSubAssetsAsync(std::string path);

    /// Throws for a path that is not there.
    Base::Bytes ReadFile(std::string_view path) const;

    /// Destroys this bundle and, if asked, every object that was loaded from it.
    void Unload(bool destroyLoadedObjects);

private:
    friend class AssetRequest;

    /// `read` gives the file, and is only called when the assets are not loaded yet.
    AssetFormats::Assets Load(const std::string& path, const std::function<Base::Bytes()>& read);
    bool IsLoaded(const std::string& path) const;
    void OnRelease() override;

    std::optional<Contents> m_Contents;
    std::map<std::string, AssetFormats::Assets> m_Loaded;
    AssetFormats::Assets m_Superseded; // What was left alive of files that had to be read again.
    std::vector<std::string> m_BeingLoaded;
    bool m_IsSceneBundle = false;
};

/// Opens a bundle on a worker thread, whether or not frames run. Main thread only.
class AssetBundleRequest final : public WaitObject {
public:
    explicit AssetBundleRequest(std::string path);

    /// The bundle comes into being when this first answers true.
    bool IsDone() const override;
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }
    void Wait() const;

    /// Null until done, and after a failure. Never blocks.
    Handle<AssetBundle> Result() const { return IsDone() ? m_Bundle : nullptr; }
    const std::string& Error() const { return m_Error; }

private:
    mutable std::future<AssetBundle::Contents> m_Opening;
    mutable Handle<AssetBundle> m_Bundle;
    mutable std::string m_Error;
};

/// Reads and inflates an asset's file on a worker thread. Asking for the result finishes the load, blocking
/// if it must. Main thread only.
class AssetRequest final : public WaitObject {
public:
    AssetRequest(Handle<AssetBundle> bundle, std::string path, const Base::Type& type);

    bool IsDone() const override;
    float Progress() const { return IsDone() ? 1.0f : 0.0f; }

    Handle<AssetObject> Asset() { return FirstOfType(AllAssets(), m_Type); }
    const AssetFormats::Assets& AllAssets();

private:
    Handle<AssetBundle> m_Bundle;
    std::string m_Path;
    const Base::Type& m_Type;
    std::future<Base::Bytes> m_Reading;
    std::optional<AssetFormats::Assets> m_Assets;
};

} // namespace Engine
