/*
 * Finds the water's data folder, reads and writes JSON records and gzip-packed textures, and adds
 * helpers for meshes and cameras. A path usually starts at GetWaterFolder; the read and write
 * functions append the extension themselves, .txt for records and .gz for textures. Reading
 * happens on a pool thread, and an exception there ends as a log line and a false or null result,
 * so callers need to test the result and not catch.
 */
#include "qor/water/support/Oc_Extensions.h"

#include "base/Error.h"
#include "base/archive/Gzip.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "base/reflection/Serializer.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Waits.h"
#include "engine/graphics/GraphicsFiles.h"
#include "engine/scene/Transform.h"

#include <bit>
#include <filesystem>
#include <unordered_map>

using namespace Base;
using namespace Engine;

namespace Ocq {
namespace {

constexpr std::string_view DataFolderName = "WaterSystemData";
constexpr std::uint64_t MaxTextureFileBytes = (1u << 31) - 1;

// WeldVertices looks positions up with ==, so two positions that compare equal must also get one
// hash.
struct PositionHash {
    std::size_t operator()(Vec3 position) const {
        std::uint64_t hash = 0;
        for (int axis = 0; axis < 3; ++axis) // Adding zero makes -0 and +0 alike.
            hash = (hash ^ std::bit_cast<std::uint32_t>(position[axis] + 0.0f)) * 0x9e3779b97f4a7c15;
        // Multiplication carries a changed bit only upwards, so the high half is folded back into
        // the low bits.
        return static_cast<std::size_t>(hash ^ hash >> 32);
    }
};

} // namespace

std::string Oc_Extensions::GetPathToStreamingAssetsFolder() {
    const HostFacts& facts = Application::Facts();
    if (std::string usual = CombinePath(facts.streamingAssetsPath, DataFolderName); FolderExists(usual))
        return usual;
    std::error_code error;
    // This walk through the whole data path runs on every call that misses the usual place, as the
    // result is not kept. A file system error ends it as if nothing had been found.
    for (std::filesystem::recursive_directory_iterator entry(facts.dataPath, error), end;
         !error && entry != end; entry.increment(error))
        if (entry->path().filename() == DataFolderName && FolderExists(entry->path()))
            return entry->path();
    Log::Error("Can't find 'Assets/StreamingAssets/WaterSystemData' data folder");
    return {};
}

std::optional<std::string> Oc_Extensions::GetWaterFolder(std::string_view kind, std::string_view guid) {
    // Checked before the GUID becomes part of a path, so that separators in it cannot lead outside
    // the kind's folder.
    if (!IsPlainPathComponent(guid)) {
        Log::Error("The water GUID '" + std::string(guid) + "' cannot name a folder.");
        return std::nullopt;
    }
    const std::string root = GetPathToStreamingAssetsFolder();
    return root.empty() ? std::nullopt : std::optional(CombinePath(root, kind, guid));
}

void Oc_Extensions::WriteRecord(const std::string& path, const std::optional<Value>& record) {
    if (!record || FolderOf(path).empty())
        return Log::Error("Can't find directory: " + path);
    WriteAtomically(path + ".txt", ToJson(*record).ToString(4));
}

Task<bool> Oc_Extensions::ReadRecord(std::string path, Value record) {
    const std::string file = path + ".txt";
    // A missing record is an ordinary outcome and leaves no log line, unlike one that fails to
    // parse.
    if (!FileExists(file))
        co_return false;
    try {
        // Only reading and parsing run on the pool. FromJson then fills the caller's object in
        // place, so a failure midway can leave it half filled; DeserializeFromFile drops it in
        // that case.
        FromJson(co_await RunOnPool([file] { return Json::Parse(ReadAllText(file)); }), record);
        co_return true;
    } catch (...) {
        Log::Info("Error Deserialize From File " + FileName(path) + "\n" + MessageOf());
        co_return false;
    }
}

Task<Handle<Texture>> Oc_Extensions::ReadTextureFromFileAsync(std::string path, bool /*linear*/,
                                                              TextureFilter filter, TextureWrap wrap) {
    const std::string file = path + ".gz";
    if (!FileExists(file)) {
        Log::Error("Can't find the file: " + path);
        co_return nullptr;
    }
    try {
        const Handle<Texture> texture = DecodeRawTexture(
            co_await RunOnPool([file] { return GzipDecompress(ReadAllBytes(file), MaxTextureFileBytes); }));
        texture->sampling = {filter, wrap};
        co_return texture;
    } catch (...) {
        Log::Error("ReadTextureFromFileAsync error: " + MessageOf());
        co_return nullptr;
    }
}

float Oc_Extensions::DeltaTime() {
    // Outside play the step is a small constant above zero, so dividing by it stays finite.
    return Application::Facts().isPlaying ? Clock::DeltaTime() : 0.0001f;
}

// Compacts the arrays in place: positions A, B, A, C give newIndices 0, 1, 0, 2 and leave A, B, C,
// and a triangle 2, 3, 1 becomes 0, 2, 1. The colour and normal of a later duplicate are dropped.
// Colours and normals need an entry for each kept vertex, or at() throws.
void Oc_Extensions::WeldVertices(std::vector<Vec3>& vertices, std::vector<Color>& colors,
                                 std::vector<std::uint32_t>& triangles, std::vector<Vec3>& normals) {
    std::unordered_map<Vec3, std::uint32_t, PositionHash> kept(vertices.size());
    std::vector<std::uint32_t> newIndices(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // The size is taken before the insertion, so a new position gets the next free index and a
        // known one keeps its own. That index never exceeds i, so the copies below overwrite no
        // vertex still to be read.
        const auto [entry, isFirst] = kept.try_emplace(vertices[i], static_cast<std::uint32_t>(kept.size()));
        const std::uint32_t index = newIndices[i] = entry->second;
        if (isFirst) {
            vertices[index] = vertices[i];
            colors.at(index) = colors.at(i);
            normals.at(index) = normals.at(i);
        }
    }
    vertices.resize(kept.size());
    colors.resize(kept.size());
    normals.resize(kept.size());
    for (std::uint32_t& index : triangles)
        index = newIndices.at(index);
}

Vec3 Oc_Extensions::GetRelativeToCameraAreaPos(const Camera& cam, float areaSize, float waterLevel) {
    const Vec3 position = cam.GetTransform().Position();
    Vec3 look = cam.ViewportToWorld({0.5f, 0, cam.nearPlane}) - position;
    look = glm::length(look) < 0.00001f ? Vec3() : glm::normalize(look);
    // Works out to towards * areaSize / 2: with a side of 200, 0.6 gives (400 * 0.8 - 200) / 2 =
    // 60, and -1 gives -100. The zero vector used for a look too short to normalise gives no
    // slide.
    const auto slide = [&](float towards) {
        return (2 * areaSize * Clamp01(0.5f + 0.5f * towards) - areaSize) / 2;
    };
    return {position.x + slide(look.x), waterLevel, position.z + slide(look.z)};
}

} // namespace Ocq
