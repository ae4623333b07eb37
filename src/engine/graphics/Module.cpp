/*
 * Connects the graphics code to the rest of the engine: it describes asset and component types for
 * reflection, registers the file formats and hangs the window, the screen and the cameras into the
 * frame loop. `RegisterGraphicsModule` is the entry and runs the other functions once, after the
 * assets module that they build on.
 */
#include "engine/graphics/Module.h"

#include "base/reflection/Registration.h"
#include "engine/assets/Module.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Module.h"
#include "engine/graphics/ForwardRenderer.h"
#include "engine/graphics/GraphicsFiles.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Window.h"
#include "engine/graphics/gl/Device.h"

namespace Engine {
namespace {

// Unlike the components below, these classes are registered without a constructor. Sizes and a
// sprite's texture have only a getter, so they cannot be set through reflection.
void RegisterAssets(Base::Assembly& assembly) {
    assembly.Class<Texture, AssetObject>("Engine.Texture")
        .Property("Width", &Texture::Width)
        .Property("Height", &Texture::Height);
    assembly.Class<RenderTarget, Texture>("Engine.RenderTarget");
    assembly.Class<Sprite, AssetObject>("Engine.Sprite").Property("Texture", &Sprite::GetTexture);
    assembly.Class<SpriteAtlas, AssetObject>("Engine.SpriteAtlas");
    assembly.Class<Mesh, AssetObject>("Engine.Mesh");
    assembly.Class<Shader, AssetObject>("Engine.Shader");
    assembly.Class<ComputeShader, AssetObject>("Engine.ComputeShader");
    assembly.Class<Material, AssetObject>("Engine.Material")
        .Property("Queue", &Material::Queue, &Material::SetQueue);
}

// Each name is given as text, apart from the C++ member, so renaming a member does not change its
// registered name, and a new member stays unknown to reflection until it is added here. Enums and
// structs are registered ahead of the class that has a field of that type.
void RegisterComponents(Base::Assembly& assembly) {
    assembly.Enum<CameraType>("Engine.CameraType", {{"Game", CameraType::Game},
                                                    {"SceneView", CameraType::SceneView},
                                                    {"Preview", CameraType::Preview},
                                                    {"Reflection", CameraType::Reflection}});
    assembly.Class<Camera, Component>("Engine.Camera")
        .Constructor<>()
        .Field("type", &Camera::type)
        .Field("isOverlay", &Camera::isOverlay)
        .Field("order", &Camera::order)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("isOrthographic", &Camera::isOrthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Property("Main", &Camera::Main);

    assembly.Enum<ShadowCasting>("Engine.ShadowCasting", {{"Off", ShadowCasting::Off},
                                                          {"On", ShadowCasting::On},
                                                          {"ShadowsOnly", ShadowCasting::ShadowsOnly}});
    // `properties` is not registered, so a renderer's own values are out of reach for reflection.
    assembly.Class<MeshRenderer, Component>("Engine.MeshRenderer")
        .Constructor<>()
        .Field("mesh", &MeshRenderer::mesh)
        .Field("materials", &MeshRenderer::materials)
        .Field("shadows", &MeshRenderer::shadows)
        .Property("IsVisible", &MeshRenderer::IsVisible);

    assembly.Class<Sun, Component>("Engine.Sun")
        .Constructor<>()
        .Field("color", &Sun::color)
        .Field("intensity", &Sun::intensity)
        .Field("castsShadows", &Sun::castsShadows)
        .Field("shadowDistance", &Sun::shadowDistance);
    assembly.Struct<SkyColors>("Engine.SkyColors")
        .Field("zenith", &SkyColors::zenith)
        .Field("horizon", &SkyColors::horizon)
        .Field("ground", &SkyColors::ground)
        .Field("clouds", &SkyColors::clouds);
    assembly.Class<Sky, Component>("Engine.Sky").Constructor<>().Field("colors", &Sky::colors);
}

void JoinFrameLoop() {
    FrameLoop::On(FramePhase::Input).Add(Window::PollEvents);
    // Added ahead of the cameras, whose drawing belongs between the start of the screen's frame
    // and `Present` in the later phase.
    FrameLoop::On(FramePhase::Cameras).Add(Screen::BeginFrame);
    FrameLoop::On(FramePhase::Cameras).Add(ForwardRenderer::RenderEnabledCameras);
    FrameLoop::On(FramePhase::Present).Add(Screen::Present);
    FrameLoop::On(FramePhase::Present).Add(RenderTargetPool::DestroyIdle);
    Application::Closing().Add([] {
        // The device opens only when something is drawn or computed, so a run without either has
        // nothing to close. Errors are logged first, because they can be read only while the
        // device is open.
        if (Gpu::IsOpen()) {
            Gl::LogErrors();
            Gl::Close();
        }
    });
}

} // namespace

void RegisterGraphicsModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a further call returns at once. A second pass
    // would add the handlers to the frame loop again.
    if (std::exchange(isRegistered, true))
        return;
    RegisterAssetsModule();
    RegisterAssets(EngineAssembly());
    RegisterComponents(EngineAssembly());
    RegisterGraphicsFormats();
    JoinFrameLoop();
}

} // namespace Engine
