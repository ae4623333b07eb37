/*
 * Renders a square area from above into a depth target and stores the area's size and position as
 * a record. InitializeDepthCamera makes the camera that RenderDepth later moves, sizes and fires;
 * SaveDepthTextureToFile needs a target that RenderDepth has filled. The state between calls lives
 * in the caller's camera, target and record.
 */
#include "qor/water/support/Oc_WaterOrthoDepth.h"

#include "base/Error.h"
#include "base/reflection/Registration.h"
#include "engine/core/Log.h"
#include "engine/graphics/Draw.h"
#include "engine/scene/SceneObject.h"
#include "qor/water/support/Oc_Extensions.h"
#include "qor/water/support/Ocq_Settings.h"

using namespace Engine;

namespace Ocq {

void Oc_WaterOrthoDepth::OrthoDepthParams::SetData(int orthoSize, Vec3 pos) {
    OtrhograpicSize = orthoSize;
    PositionX = pos.x;
    PositionY = pos.y;
    PositionZ = pos.z;
}

void Oc_WaterOrthoDepth::RegisterTypes(Base::Assembly& assembly) {
    using Params = OrthoDepthParams;
    // These strings name the fields in stored records, so changing one breaks the match with files
    // already written.
    assembly.Class<Params>("Ocq.Oc_WaterOrthoDepth.OrthoDepthParams")
        .Constructor<>()
        .Field("OtrhograpicSize", &Params::OtrhograpicSize)
        .Field("PositionX", &Params::PositionX)
        .Field("PositionY", &Params::PositionY)
        .Field("PositionZ", &Params::PositionZ);
}

Handle<Camera> Oc_WaterOrthoDepth::InitializeDepthCamera(float nearPlane, float farPlane, Transform& parent) {
    const Handle<SceneObject> object = SceneObject::Create("TopViewDepthCamera");
    object->SetHiding(Hiding::HiddenAndUnsaved);
    object->SetParent(parent.Owner(), Keep::LocalPose);
    // A quarter turn about x points the view straight down. RenderDepth sets only the position and
    // relies on this rotation.
    object->GetTransform().SetEulerAngles({90, 0, 0});

    const Handle<Camera> camera = object->AddComponent<Camera>();
    camera->type = CameraType::Reflection; // Keeps the water from drawing itself for this camera.
    camera->isOrthographic = true;
    camera->nearPlane = nearPlane;
    camera->farPlane = farPlane;
    camera->SetEnabled(false);
    return camera;
}

void Oc_WaterOrthoDepth::RenderDepth(const Handle<Camera>& cam, TemporaryRenderTexture& depthRT,
                                     Vec3 position, int depthAreaSize, int depthTextureSize) {
    Camera& camera = Base::Require(cam, "The depth camera");
    // Must come before depthRT.Get() below, which hands the camera the target allocated here.
    depthRT.AllocDepth("depthRT", depthTextureSize, depthTextureSize);
    // The orthographic size is half the height of the view: an area of 200 gives 100. The target
    // is square, so the width covers the same 200.
    camera.orthographicSize = static_cast<float>(depthAreaSize) * 0.5f;
    camera.GetTransform().SetPosition(position);
    // Sets every bit but the water's own, so the map shows what lies under the surface and not the
    // surface itself.
    camera.cullingMask = ~(1 << Ocq_Settings::Water::WaterLayer);
    camera.target = depthRT.Get();
    camera.Render();
    // The target belongs to the caller, who may release it, so the camera must not keep hold of it
    // after the render.
    camera.target = nullptr;
}

void Oc_WaterOrthoDepth::SaveDepthTextureToFile(const TemporaryRenderTexture& depthRT,
                                                const std::string& path) {
    const Handle<RenderTarget> depth = depthRT.Get();
    if (!depth)
        return Log::Error("Can't save ortho depth");
    // The depths read back in the red channel; a phone cannot draw them into a target of full floats.
    Oc_Extensions::SaveRenderTextureToFile(depth, path, TextureFormat::R32F, true);
}

void Oc_WaterOrthoDepth::SaveDepthDataToFile(const std::shared_ptr<OrthoDepthParams>& depthParams,
                                             const std::string& path) {
    // Null parameters write no file and end in a logged error.
    Oc_Extensions::SerializeToFile(path, depthParams);
}

} // namespace Ocq
