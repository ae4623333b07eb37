#pragma once

#include "engine/graphics/Camera.h"
#include "qor/water/support/TemporaryRenderTexture.h"

namespace Base {
class Assembly;
}

namespace Ocq {

class WaterSystem;

/// Depth maps of a water's surroundings, seen from straight above, and the record of where each was taken.
///
///     auto camera = Oc_WaterOrthoDepth::InitializeDepthCamera(-2, 100, owner->GetTransform());
///     Oc_WaterOrthoDepth::RenderDepth(camera, depth, areaCenter, 200, 512);
///
/// A map holds 0 at the near plane and 1 at the far one; its rows run along x, from -z up, and the water's
/// own layer is left out. The caller owns the camera and the target. Main thread only.
class Oc_WaterOrthoDepth {
public:
    /// What shaders need to put world positions onto a map. Stored as a JSON record.
    class OrthoDepthParams {
    public:
        std::int32_t OtrhograpicSize = 0; ///< The side of the square area, in metres.
        float PositionX = 0;
        float PositionY = 0;
        float PositionZ = 0;

        void SetData(int orthoSize, Engine::Vec3 pos);
    };

    /// The planes that the shore and the fluids capture with, relative to the area's position.
    static constexpr float NearPlane = -2;
    static constexpr float FarPlane = 100;

    static void RegisterTypes(Base::Assembly& assembly);

    /// A disabled camera under `parent`, which renders only when asked.
    static Engine::Handle<Engine::Camera> InitializeDepthCamera(float nearPlane, float farPlane,
                                                                Engine::Transform& parent);

    /// Renders the square of side `depthAreaSize` around `position` into `depthRT`, which is (re)allocated
    /// at `depthTextureSize` texels a side.
    static void RenderDepth(const Engine::Handle<Engine::Camera>& cam, TemporaryRenderTexture& depthRT,
                            Engine::Vec3 position, int depthAreaSize, int depthTextureSize);

    /// Logs an error when nothing has been rendered. Writing the texture is the editing tools' business.
    static void SaveDepthTextureToFile(const TemporaryRenderTexture& depthRT, const std::string& path);
    /// `path` is without its extension.
    static void SaveDepthDataToFile(const std::shared_ptr<OrthoDepthParams>& depthParams,
                                    const std::string& path);

    /// Belongs to the editing tools, and does nothing in a game.
    static void RenderAndSaveDepthUsingRaycast(const WaterSystem& /*waterSystem*/, Engine::Vec3 /*position*/,
                                               int /*areaSize*/, int /*textureSize*/, float /*nearPlane*/,
                                               float /*farPlane*/, const std::string& /*pathToTexture*/,
                                               const std::string& /*pathToData*/) {}
};

} // namespace Ocq
