#pragma once

#include "base/reflection/Value.h"
#include "engine/core/Task.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"

namespace Ocq {

/// The water's data files (see docs/formats.md) and a few engine helpers. Paths are given without their
/// extension. Main thread only; files are read on a worker.
class Oc_Extensions {
public:
    enum class WaterLogMessageType : std::int32_t { Info = 1, Release, Initialize, InitializeRT, Error };
    enum class AsyncInitializingStatusEnum : std::int32_t {
        NonInitialized,
        StartedInitialize,
        Initialized,
        Failed,
        BakingStarted,
    };

    /// The folder "WaterSystemData"; empty, with an error in the log, when there is none.
    static std::string GetPathToStreamingAssetsFolder();

    /// Where one water keeps files of one kind, whether or not that exists. Nothing, with an error in the
    /// log, when there is no data folder or `guid` is more or less than a plain name. Every path with a GUID
    /// comes from here.
    static std::optional<std::string> GetWaterFolder(std::string_view kind, std::string_view guid);

    /// Writes a record of a registered type.
    template <class T>
    static void SerializeToFile(const std::string& path, const std::shared_ptr<T>& data) {
        WriteRecord(path, data ? std::optional(Base::Value::Refer(*data)) : std::nullopt);
    }

    /// Null when the file is missing, and with a line in the log when it is damaged.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> DeserializeFromFile(std::string path) {
        auto record = std::make_shared<T>();
        const bool isRead = co_await ReadRecord(std::move(path), Base::Value::Refer(*record));
        co_return isRead ? record : nullptr;
    }

    /// Null, with an error in the log, when the file is missing or damaged. The caller owns the texture.
    static Engine::Task<Engine::Handle<Engine::Texture>>
    ReadTextureFromFileAsync(std::string path, bool linear = true,
                             Engine::TextureFilter filter = Engine::TextureFilter::Bilinear,
                             Engine::TextureWrap wrap = Engine::TextureWrap::Repeat);

    /// Destroys at the end of the frame while the game plays, else at once. The handles become null now, so
    /// that nothing picks up a doomed object.
    template <class... T>
    static void SafeDestroy(Engine::Handle<T>&... objects) {
        (Engine::Destroy(std::exchange(objects, nullptr)), ...);
    }

    static float DeltaTime();
    static bool IsLayerRendered(const Engine::Camera& camera, int layer) { return camera.ShowsLayer(layer); }

    /// Merges the vertices that have exactly one position into the first of them.
    static void WeldVertices(std::vector<Engine::Vec3>& vertices, std::vector<Engine::Color>& colors,
                             std::vector<std::uint32_t>& triangles, std::vector<Engine::Vec3>& normals);

    /// The centre of a square of side `areaSize` at `waterLevel` around the camera, slid by up to half its
    /// side towards where the camera looks.
    static Engine::Vec3 GetRelativeToCameraAreaPos(const Engine::Camera& cam, float areaSize,
                                                   float waterLevel);

    /// These belong to the editing tools, and do nothing in a game.
    static void SaveRenderTextureToFile(const Engine::Handle<Engine::RenderTarget>&,
                                        const std::string& /*path*/, Engine::TextureFormat,
                                        bool /*useBestQuality*/) {}
    static void WaterLog(const Engine::Object& /*sender*/, std::string_view /*message*/,
                         WaterLogMessageType) {}

private:
    static void WriteRecord(const std::string& path, const std::optional<Base::Value>& record);
    static Engine::Task<bool> ReadRecord(std::string path, Base::Value record);
};

} // namespace Ocq
