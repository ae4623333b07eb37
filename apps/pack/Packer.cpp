/*
 * Builds each source's bundles and catalogue in memory, then writes them as a package, a server
 * tree or both. Run drives it: it reads the description, has a Builder turn each source into a
 * BuiltSource, and hands the list to WritePackage and Publish. The Builder looks up holders and
 * atlases across all sources, so an asset may link to one in another source. The archive bytes
 * made for a bundle give its size, checksum and hash in the catalogue, and are written out
 * unchanged.
 */
#include "pack/Packer.h"

#include "base/archive/ZipWriter.h"
#include "base/crypto/Digest.h"
#include "base/crypto/Ed25519.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/text/Format.h"
#include "engine/assets/AssetBundle.h"
#include "pack/Description.h"
#include "qor/resources/bundle/BundleSourceMgr.h"
#include "qor/resources/utility/BundleUtility.h"

#include <set>

using namespace Base;
using namespace Qor::ResourceManagement;

namespace Pack {
namespace {

constexpr std::string_view AssemblyEnding = ".dll.bytes";
constexpr std::string_view SignatureEnding = ".dll.sig.bytes";

struct BuiltSource {
    // Points into the Description, which must outlive this.
    const SourceDescription* description;
    BundleDatas catalogue;
    std::map<std::string, Bytes> files; // By bundle name.
};

/// The asset's JSON, if it is of a kind that can link to others.
std::optional<Json> ParseLinkingAsset(const std::string& path, ByteView bytes) {
    constexpr std::array Kinds{".prefab", ".scene",  ".asset",      ".material",
                               ".sheet",  ".sprite", ".spriteatlas"};
    const bool isBinary = path.ends_with(".asset") && AsText(bytes).starts_with("QTEX");
    if (isBinary || std::ranges::count(Kinds, ToLower(FileExtension(path))) == 0)
        return std::nullopt;
    return Json::Parse(AsText(bytes));
}

// A link is an object whose "asset" is a string. Null is accepted, so the result of Find can be
// passed straight in.
const std::string* LinkedPath(const Json* link) {
    const Json* path = link && link->IsObject() ? link->Find("asset") : nullptr;
    return path && path->IsString() ? &path->AsString() : nullptr;
}

// Visits every value at any depth, even the members of a link. The set folds repeated links into
// one.
void CollectLinks(const Json& json, std::set<std::string>& paths) {
    if (const std::string* path = LinkedPath(&json))
        paths.insert(*path);
    if (json.IsArray())
        for (const Json& item : json.AsArray())
            CollectLinks(item, paths);
    if (json.IsObject())
        for (const auto& [key, member] : json.AsObject())
            CollectLinks(member, paths);
}

class Builder {
public:
    Builder(const Description& description, const Content& content, std::string signKey)
        : m_Description(description), m_Content(content), m_SignKey(std::move(signKey)) {
        // Collects the atlases of all bundles before the first build, so a .sprite can find its
        // atlas wherever that is. A sprite gives just the atlas's name, so two atlases of one name
        // would be ambiguous.
        for (const auto& [path, bundle] : description.holders)
            if (std::string name;
                BundleUtility::ConvertToAtlasName(path, name) && !m_Atlases.TryAdd(name, path))
                throw InvalidDataError(path + ": another atlas has this name, " + m_Atlases.At(name) + ".");
    }

    BuiltSource Build(const SourceDescription& source) const {
        BuiltSource built{&source};
        built.catalogue.Address = source.addresses;
        for (const BundleDescription& bundle : source.bundles)
            BuildBundle(bundle, built);
        return built;
    }

private:
    void BuildBundle(const BundleDescription& bundle, BuiltSource& built) const {
        ZipWriter archive;
        Json::Array index;
        std::set<std::string> dependencies;
        const auto holder = std::make_shared<const BundleName>(bundle.name);
        // Keeps three records in step: the archive, its index and the catalogue's map from asset
        // to bundle.
        const auto add = [&](const std::string& path, ByteView bytes) {
            archive.Add(path, bytes);
            index.emplace_back(path);
            built.catalogue.Names.Add(path, holder);
        };

        for (const std::string& path : bundle.assets) {
            At(path, [&] {
                const Bytes bytes = m_Content.Read(path);
                add(path, bytes);
                // The signature becomes an asset of its own beside the assembly: "Game.dll.bytes"
                // gets "Game.dll.sig.bytes". It goes through add, so the index and the catalogue
                // list it too.
                if (path.ends_with(AssemblyEnding) && !m_SignKey.empty())
                    add(ReplaceAll(path, AssemblyEnding, SignatureEnding), Ed25519::Sign(m_SignKey, bytes));
                if (const std::optional<Json> json = ParseLinkingAsset(path, bytes)) {
                    AddDependencies(*json, dependencies);
                    AddSprites(path, *json, built.catalogue);
                }
            });
        }
        // Comes last, when the list is complete, and goes straight to the archive, so the index
        // does not list itself.
        archive.Add(Engine::AssetBundle::IndexName,
                    AsBytes(Json(Json::Object{{"assets", index}}).ToString()));
        // Links between assets of one bundle would make it depend on itself.
        dependencies.erase(bundle.name);

        // The hash is cut to 32 of SHA-256's 64 hex digits. Publish uses it as the file's name, so
        // it must come from exactly the bytes kept here.
        const Bytes& file = built.files[bundle.name] = archive.ToBytes();
        built.catalogue.Datas.Add(bundle.name,
                                  std::make_shared<BundleData>(BundleData{
                                      .bundleHash = ToHex(Sha256(file)).substr(0, 32),
                                      .bundleCrc = Crc32(file),
                                      .isStreamedAssets = bundle.isStreamed,
                                      .groups = Join(bundle.groups, ";"),
                                      .bundleName = bundle.name,
                                      .bundleDependencies = {dependencies.begin(), dependencies.end()},
                                      .bundleSize = std::ssize(file),
                                  }));
    }

    // Turns links into the names of the bundles that hold them. A link without a holder stops the
    // build rather than leaving a dependency out.
    void AddDependencies(const Json& asset, std::set<std::string>& bundles) const {
        std::set<std::string> links;
        CollectLinks(asset, links);
        for (const std::string& link : links) {
            const auto holder = m_Description.holders.find(link);
            if (holder == m_Description.holders.end())
                throw InvalidDataError("It links to " + link + ", which is in no bundle.");
            bundles.insert(holder->second);
        }
    }

    void AddSprites(const std::string& path, const Json& asset, BundleDatas& catalogue) const {
        // An atlas records its sprites under the paths of their textures and skips one without
        // such a link. A .sprite file records itself under its own path, with the atlas that it
        // names.
        if (std::string atlasName; BundleUtility::ConvertToAtlasName(path, atlasName)) {
            catalogue.Atlases.Add(atlasName, path);
            for (const Json& sprite : asset.At("sprites").AsArray())
                if (const std::string* image = LinkedPath(sprite.Find("texture")))
                    catalogue.Sprites.Set(*image,
                                          std::make_shared<SpriteInfo>(path, sprite.At("name").AsString()));
        } else if (path.ends_with(".sprite")) {
            const std::string* atlas = m_Atlases.Find(asset.At("atlas").AsString());
            if (!atlas)
                throw InvalidDataError("Its atlas \"" + asset.At("atlas").AsString() + "\" is in no bundle.");
            catalogue.Sprites.Set(path, std::make_shared<SpriteInfo>(*atlas, asset.At("name").AsString()));
        }
    }

    const Description& m_Description;
    const Content& m_Content;
    const std::string m_SignKey;
    PathTable m_Atlases{KeyComparison::IgnoreCase};
};

std::string PlayerFile(Json player, const std::map<std::string, std::string>& extraSettings) {
    // The extra settings go in last, so they win over those of the description.
    Json settings = player.Find("settings") ? player.At("settings") : Json::Object();
    for (const auto& [name, value] : extraSettings)
        settings.Set(name, value);
    player.Set("settings", std::move(settings));
    return player.ToString(4) + "\n";
}

std::string WritePackage(const std::string& folder, const std::vector<BuiltSource>& sources) {
    const std::string bundles = CombinePath(folder, "streaming-assets", BundleUtility::BundleSaveName);
    // Clears the bundles of an earlier run, which the new list might no longer name.
    DeleteFolder(bundles);

    BundleSourceManifest list;
    std::size_t count = 0;
    for (const BuiltSource& built : sources) {
        if (!built.description->isInPackage)
            continue;
        // Bundles, catalogues and the source list share this one folder without subfolders, which
        // is why ClaimName allows each name once.
        for (const auto& [name, file] : built.files)
            WriteAtomically(CombinePath(bundles, name), file);
        BundleDatas::Serialize(CombinePath(bundles, built.description->source->name), built.catalogue);
        list.sources.push_back(built.description->source);
        count += built.files.size();
    }
    BundleSourceManifest::Serialize(CombinePath(bundles, BundleUtility::SourceManifest), list);
    return Format("package {0}: {1} bundles", folder, count);
}

/// Bundles, then catalogues, then the list: a client that asks meanwhile is never told of a missing file.
std::string Publish(const std::string& root, const std::vector<BuiltSource>& sources) {
    BundleSourceManifest list;
    std::size_t added = 0;
    for (const BuiltSource& built : sources) {
        for (const auto& [name, record] : built.catalogue.Datas) {
            const std::string& hash = record->bundleHash;
            // The hash is the file's name, below a folder of its first two digits: "3fa9..." goes
            // into "3f". A file that exists already stands for the same bytes, so an unchanged
            // bundle is neither written nor counted.
            if (const auto path = CombinePath(root, BundleSourceMgr::DataName, hash.substr(0, 2), hash);
                !FileExists(path)) {
                WriteAtomically(path, built.files.at(name));
                ++added;
            }
        }
        const auto& source = list.sources.emplace_back(built.description->source);
        // The version is part of the path, so a release leaves the catalogues of other versions in
        // place and replaces one of its own version.
        BundleDatas::Serialize(
            CombinePath(root, BundleSourceMgr::ManifestName, source->name, source->version), built.catalogue);
    }
    BundleSourceManifest::Serialize(CombinePath(root, BundleUtility::SourceManifest), list);
    return Format("server {0}: {1} new bundles", root, added);
}

} // namespace

std::vector<std::string> Run(const Options& options) {
    const Content content(options.content);
    const Description description = Description::Read(options.description, content);

    std::map<std::string, std::string> settings = options.settings;
    const std::string signKey = options.signKey.empty() ? "" : ReadAllText(options.signKey);
    // Derived from the private key, so the package's setting matches this run's signatures; it
    // replaces a --set of the same name.
    if (!options.signKey.empty())
        settings["HotUpdatePublicKey"] = At(options.signKey, [&] { return Ed25519::PublicKeyOf(signKey); });
    const std::string player =
        At(options.description, [&] { return PlayerFile(description.player, settings); });

    std::vector<std::string> report;
    std::vector<BuiltSource> sources;
    const Builder builder(description, content, signKey);
    for (const SourceDescription& source : description.sources) {
        // The next emplace_back may move the vector's elements, so this reference must not be kept
        // beyond one turn.
        const BundleDatas& catalogue = sources.emplace_back(builder.Build(source)).catalogue;
        report.push_back(Format("source {0} version {1}: {2} assets in {3} bundles, {4} bytes",
                                source.source->name, source.source->version, catalogue.Names.size(),
                                catalogue.Datas.size(), TotalSize(catalogue.Datas)));
    }

    // Writing starts here, after every source has been built. With neither folder given, the run
    // still checks and builds everything.
    if (!options.package.empty()) {
        // Goes first, because it deletes the bundle folder; player.json goes last and replaces a
        // package file of that name.
        report.push_back(WritePackage(options.package, sources));
        for (const auto& [target, path] : description.packageFiles)
            WriteAtomically(CombinePath(options.package, target), content.Read(path));
        WriteAtomically(CombinePath(options.package, "player.json"), player);
    }
    if (!options.server.empty())
        report.push_back(Publish(CombinePath(options.server, description.platform), sources));
    return report;
}

} // namespace Pack
