#pragma once

#include "engine/core/Task.h"
#include "qor/resources/catalogue/BundleManifest.h"

#include <functional>

namespace Qor::ResourceManagement {

enum class UpdateType : std::int32_t {
    UpdateDisabled, ///< Never pulled.
    UpdateOnDemand, ///< Merged only when the game asks, in every launch anew.
    UpdateInLogo,   ///< Downloaded by `ResourceMgr::UpdateChanges`.
    UpdateInGame,   ///< Streamed in the background.
    UpdateInStore,
};

/// A named set of bundles, published in one or more versions that each have a catalogue. Main thread only;
/// keep it in a `shared_ptr`.
class BundleSource : public std::enable_shared_from_this<BundleSource> {
public:
    static constexpr std::string_view VersionSeparator = ";,";

    std::string name;
    std::string version; ///< Decimal numbers, separated by either `VersionSeparator`.
    UpdateType update_type = UpdateType::UpdateDisabled;
    bool autoLoad = false; ///< Its package catalogue is read at start-up.

    /// What the last pull obtained, oldest version first.
    std::optional<std::vector<std::shared_ptr<BundleManifest>>> manifests;

    /// Throws `ConversionError` for anything but a 64-bit number.
    static std::int64_t ParseVersion(std::string_view text);

    /// Whether there is no catalogue left to pull.
    bool IsDone() const { return m_IsDone || update_type == UpdateType::UpdateDisabled; }

    bool Equals(const BundleSource* other) const;
    std::vector<std::string> SplitVersions() const;
    std::string LatestVersion() const;

    /// Fetches the catalogues of all versions at once. If one is missed, the next call starts over.
    Engine::Task<> PullBundleManifest();

private:
    std::vector<std::string> AscendingVersions() const;

    bool m_IsDone = false;
};

/// A list of sources, and its file; docs/formats.md has the layout. Pulls are for the main thread.
class BundleSourceManifest {
public:
    BundleSourceManifest() = default;
    explicit BundleSourceManifest(std::size_t capacity) { sources.reserve(capacity); }

    std::vector<std::shared_ptr<BundleSource>> sources;

    /// The first of that name, or null.
    std::shared_ptr<BundleSource> Get(std::string_view sourceName) const;

    Engine::Task<> PullManifest() const;
    Engine::Task<> PullManifest(UpdateType updateType) const;
    /// Pulls the first source of that name, and gives it; null when there is none.
    Engine::Task<std::shared_ptr<BundleSource>> PullManifest(std::string_view sourceName) const;

    static void Serialize(const std::string& path, const BundleSourceManifest& o);

    /// Null after a logged failure.
    static std::shared_ptr<BundleSourceManifest> Deserialize(const Base::MemoryStream& stream);
    static std::shared_ptr<BundleSourceManifest> Deserialize(const std::string& path);
    static std::shared_ptr<BundleSourceManifest> Deserialize(Base::ByteView bytes);

private:
    Engine::Task<> Pull(const std::function<bool(const BundleSource&)>& isWanted) const;
};

} // namespace Qor::ResourceManagement
