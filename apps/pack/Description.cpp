/*
 * Turns the JSON description into a Description and refuses it at the first fault.
 * Description::Read parses the text and gives it to a Reader, which goes down from sources to
 * bundles to assets and collects into one result. Two tables span all sources: the names taken so
 * far and the bundle that holds each asset. Addresses are checked against the second once every
 * source has been read. Nested At calls put the file, source and bundle before an error's message.
 */
#include "pack/Description.h"

#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/scene/Scene.h"
#include "qor/resources/utility/BundleUtility.h"

#include <set>

using namespace Base;
using namespace Qor::ResourceManagement;

namespace Pack {
namespace {

/// A misspelt key would otherwise be a silent default.
void AllowOnly(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.AsObject())
        if (std::ranges::count(keys, key) == 0)
            throw InvalidDataError("\"" + key + "\" is not one of " + Join(keys, ", ") + ".");
}

// A missing key gives the fallback; an error from AsBool gets the key's name in front.
bool Flag(const Json& object, std::string_view key, bool fallback) {
    const Json* value = object.Find(key);
    return value ? At(std::string(key), [&] { return value->AsBool(); }) : fallback;
}

std::string PlainName(const Json& name) {
    if (!IsPlainPathComponent(name.AsString()))
        throw InvalidDataError("\"" + name.AsString() + "\" cannot be a file's name.");
    return name.AsString();
}

UpdateType ParseUpdateType(const std::string& name) {
    // The index is cast to the enum, so the order here must be that of UpdateType: "UpdateInLogo"
    // is at 2 and becomes the value 2.
    constexpr std::array Names{"UpdateDisabled", "UpdateOnDemand", "UpdateInLogo", "UpdateInGame",
                               "UpdateInStore"};
    const auto found = std::ranges::find(Names, name);
    if (found == Names.end())
        throw InvalidDataError("The update type \"" + name + "\" is not one of " + Join(Names, ", ") + ".");
    return static_cast<UpdateType>(found - Names.begin());
}

class Reader {
public:
    explicit Reader(const Content& content) : m_Content(content) {}

    Description Read(const Json& json) {
        AllowOnly(json, {"platform", "player", "package", "sources"});
        if (const Json* platform = json.Find("platform"))
            m_Result.platform = PlainName(*platform);
        if (const Json* player = json.Find("player"))
            m_Result.player = player->AsObject();
        // The slash makes Expand take the name as a folder and throw when nothing is below it.
        // Cutting the name and the slash leaves the target: for "extra", "extra/a/b.txt" loses 6
        // characters and becomes "a/b.txt".
        if (const Json* folder = json.Find("package"))
            for (const std::string& file : m_Content.Expand(PlainName(*folder) + "/"))
                m_Result.packageFiles[file.substr(folder->AsString().size() + 1)] = file;

        for (const Json& source : json.At("sources").AsArray()) {
            const std::string name = ClaimName(source);
            m_Result.sources.push_back(At("source " + name, [&] { return ReadSource(source, name); }));
        }
        // Waits for the last source, because an address may name an asset of a later bundle or
        // source.
        CheckAddresses();
        // Moves the result out, so a Reader serves for one Read.
        return std::move(m_Result);
    }

private:
    /// Sources and bundles share one folder of the package, and bundle names ignore case.
    std::string ClaimName(const Json& object) {
        // The set keeps the lower-case form while the caller gets the name as written, so "UI"
        // after "ui" is refused.
        std::string name = PlainName(object.At("name"));
        if (!m_Names.insert(ToLower(name)).second)
            throw InvalidDataError("The name \"" + name + "\" is taken.");
        return name;
    }

    SourceDescription ReadSource(const Json& json, const std::string& name) {
        AllowOnly(json, {"name", "version", "updateType", "inPackage", "autoLoad", "bundles", "addresses"});
        SourceDescription result{std::make_shared<BundleSource>(), Flag(json, "inPackage", false)};
        result.source->name = name;
        result.source->version = std::to_string(At("version", [&] { return json.At("version").AsInt64(); }));
        result.source->update_type = ParseUpdateType(json.At("updateType").AsString());
        result.source->autoLoad = Flag(json, "autoLoad", result.isInPackage);

        for (const Json& bundle : json.At("bundles").AsArray()) {
            const std::string bundleName = ClaimName(bundle);
            result.bundles.push_back(
                At("bundle " + bundleName, [&] { return ReadBundle(bundle, bundleName); }));
        }
        if (const Json* groups = json.Find("addresses"))
            for (const auto& [group, addresses] : groups->AsObject())
                for (const auto& [address, path] : addresses.AsObject())
                    result.addresses.Add(group, address, path.AsString());
        return result;
    }

    BundleDescription ReadBundle(const Json& json, const std::string& name) {
        AllowOnly(json, {"name", "assets", "groups", "streamed"});
        BundleDescription bundle{.name = name, .isStreamed = Flag(json, "streamed", false)};
        for (const Json& entry : json.At("assets").AsArray()) {
            for (const std::string& path : m_Content.Expand(entry.AsString())) {
                // An asset has one holder across all sources. emplace leaves an existing entry
                // alone, so the message names the first bundle; this also catches a file listed
                // both by itself and through its folder.
                if (const auto [holder, isNew] = m_Result.holders.emplace(path, name); !isNew)
                    throw InvalidDataError(path + " is already in " + holder->second + ".");
                bundle.assets.push_back(path);
            }
        }
        // Makes the order of the assets, and so the archive, independent of the order of the
        // entries.
        std::ranges::sort(bundle.assets);

        const auto isScene = [](const std::string& path) { return path.ends_with(Engine::Scene::Extension); };
        if (std::ranges::any_of(bundle.assets, isScene) && !std::ranges::all_of(bundle.assets, isScene))
            throw InvalidDataError("A bundle with scenes can hold nothing else.");

        if (const Json* groups = json.Find("groups"))
            for (const Json& group : groups->AsArray())
                if (bundle.groups.emplace_back(group.AsString()).find_first_of(";,|") != std::string::npos)
                    throw InvalidDataError("A group's name cannot contain any of ; , |");
        return bundle;
    }

    void CheckAddresses() const {
        for (const SourceDescription& source : m_Result.sources) {
            // Starts anew for each source, so two sources may use the same group.
            OrderedSet<std::string> groups(KeyComparison::IgnoreCase);
            for (const auto& [group, addresses] : source.addresses) {
                if (!groups.Add(group)) // The game would refuse the whole catalogue.
                    throw InvalidDataError("Two address groups differ only in case: \"" + group + "\".");
                for (const auto& [address, path] : *addresses)
                    if (!m_Result.holders.contains(path))
                        throw InvalidDataError("The address \"" + address + "\" names " + path +
                                               ", which is in no bundle.");
            }
        }
    }

    const Content& m_Content;
    Description m_Result;
    // Starts with the manifest's name, since that file lies in the same folder as the sources'
    // catalogues and the bundles.
    std::set<std::string> m_Names{ToLower(BundleUtility::SourceManifest)};
};

} // namespace

Description Description::Read(const std::string& path, const Content& content) {
    const std::string text = ReadAllText(path);
    return At(path, [&] { return Reader(content).Read(Json::Parse(text)); });
}

} // namespace Pack
