/*
 * Reads a package's player.json into the process-wide HostFacts and keeps the path of the first
 * scene, which LoadFirstScene later parses and hands to the engine. The facts are written one by
 * one, so a constructor that throws leaves behind those it had already set.
 */
#include "Package.h"

#include "base/Error.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/core/Application.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

using namespace Base;
using namespace Engine;
namespace fs = std::filesystem;

namespace Player {
namespace {

// An Error thrown by `use` gains the path just as a parse error does. Reading stays outside the
// `try`, so its own error passes unchanged.
template <class Use>
void WithJsonFile(const std::string& path, Use use) {
    const std::string text = ReadAllText(path);
    try {
        use(Json::Parse(text));
    } catch (const Error& error) {
        throw InvalidDataError(path + ": " + error.Message());
    }
}

/// A desktop stands in for the device, so the package may say what kind of device that is.
void DescribeDevice(const Json& device, HostFacts& facts) {
    if (const Json* apiLevel = device.Find("apiLevel"))
        facts.apiLevel = apiLevel->AsInt32();
    if (const Json* features = device.Find("features"))
        for (const Json& feature : features->AsArray())
            facts.systemFeatures.insert(feature.AsString());
}

void IdentifyMachine(HostFacts& facts) {
    // `gethostname` may leave a truncated name unterminated; the zeroed array and the byte held
    // back end it.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0)
        facts.deviceName = name;
    // Keeps the low 32 bits of the hash and pads them to eight digits: 0x1a2b gives "00001a2b".
    facts.deviceId =
        fmt::format("{:08x}", static_cast<std::uint32_t>(std::hash<std::string>()(facts.deviceName)));
}

} // namespace

Package::Package(const std::string& folder, const std::string& dataFolder) {
    HostFacts& facts = Application::Facts();
    facts.dataPath = fs::weakly_canonical(fs::absolute(folder));
    facts.streamingAssetsPath = facts.dataPath + "/streaming-assets";
    IdentifyMachine(facts);

    WithJsonFile(facts.dataPath + "/player.json", [&](const Json& description) {
        m_FirstScene = facts.dataPath + "/" + description.At("firstScene").AsString();
        if (const Json* version = description.Find("version"))
            facts.version = version->AsString();
        if (const Json* device = description.Find("device"))
            DescribeDevice(*device, facts);
        if (const Json* settings = description.Find("settings"))
            for (const auto& [name, value] : settings->AsObject())
                facts.settings[name] = value.IsString() ? value.AsString() : value.ToString();
    });

    // The folder must exist first, because `canonical` throws for a missing path.
    CreateFolders(dataFolder);
    facts.persistentDataPath = fs::canonical(dataFolder);
}

void Package::LoadFirstScene() const {
    Json scene;
    // Only the parsing happens in the callback; an error from Scene::Load below does not get the
    // path put before it.
    WithJsonFile(m_FirstScene, [&](Json parsed) { scene = std::move(parsed); });
    Scene::Load(m_FirstScene, scene, SceneLoadMode::Single, &BuiltInResources::ResolveLink);
}

} // namespace Player
