/*
 * Draws what each camera sees, from the list of enabled mesh renderers. `RenderEnabledCameras`
 * starts a round and renders the cameras in order; each comes back through `Camera::Render` to
 * `Render`, which culls the renderers and gathers one item per usable material. `DrawView` sorts
 * the items, sets the shader globals and draws either depths alone or a full picture: shadow map,
 * opaque items, sky, transparent items, then tone mapping into the camera's target. Intermediate
 * targets are borrowed from a pool, and the stages pass textures to shaders through the globals.
 */
#include "engine/graphics/ForwardRenderer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/graphics/Enabled.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/gl/Pipeline.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {
namespace {

constexpr int ShadowMapSide = 2048;
constexpr float ShadowCasterReach = 200; // How far towards the sun a caster may stand.

// Goes up once per call of `RenderEnabledCameras`. Renderers are stamped with it when seen, so a
// stamp equal to `Round()` means seen in the latest round.
constinit std::int64_t currentRound = 0;

struct Ids {
    PropertyId time{"u_Time"};
    PropertyId targetSize{"u_TargetSize"};
    PropertyId shadowMap{"u_ShadowMap"};
    PropertyId shadowMatrix{"u_ShadowMatrix"};
    PropertyId shadowTexel{"u_ShadowTexel"};
    PropertyId opaqueColor{"u_OpaqueColor"};
    PropertyId opaqueDepth{"u_OpaqueDepth"};
};

const Ids& GetIds() {
    static const Ids ids;
    return ids;
}

/// A pooled target for the length of one camera's rendering.
struct Borrowed {
    Borrowed() = default;
    Borrowed(const Borrowed&) = delete;
    // Also runs when nothing was taken, as for a shadow map without casters; the handle is then
    // null.
    ~Borrowed() { RenderTargetPool::Return(target); }

    const Handle<RenderTarget>& Take(glm::ivec2 size, TextureFormat format, int depthBits = 0) {
        // Take once per object, since a second call would overwrite the handle that the destructor
        // has to return.
        return target = RenderTargetPool::Take({size.x, size.y, format, {}, false, 0, false, depthBits});
    }

    Handle<RenderTarget> target;
};

/// One material of one renderer.
struct Item {
    Handle<MeshRenderer> renderer;
    Handle<Material> material;
    int queue;
    float distance;
    std::size_t number;

    bool IsOpaque() const { return queue < RenderQueue::Transparent; }
    // Sorts by queue first, then opaque items near to far and transparent ones far to near: at
    // distances 10 and 3 the keys are -10 and -3, so the farther is drawn first. `number` breaks
    // ties, which keeps the result the same from frame to frame although the sort isn't stable.
    auto Order() const { return std::tuple(queue, IsOpaque() ? distance : -distance, number); }
};

bool IsSeen(const MeshRenderer& renderer, const Camera& camera, const Frustum& frustum) {
    return renderer.mesh && camera.ShowsLayer(renderer.Owner()->GetLayer()) &&
           frustum.Intersects(renderer.WorldBounds());
}

void AddItems(std::vector<Item>& items, MeshRenderer& renderer, Vec3 eye) {
    // May be NaN when bounds or eye are; it's then replaced by 0 below, because NaN keys would
    // break the strict ordering that sorting requires.
    const float distance = glm::distance(renderer.WorldBounds().center, eye);
    for (const Handle<Material>& material : renderer.materials)
        if (material && material->GetShader())
            items.push_back(
                {&renderer, material, material->Queue(), std::isnan(distance) ? 0 : distance, items.size()});
}

// One faulty material must not cost the whole picture.
void DrawItem(const Item& item, const Material& material, int pass) {
    RunGuarded([&] {
        Draw::Triangles(*item.renderer->mesh, material, pass, item.renderer->GetTransform().LocalToWorld(),
                        &item.renderer->properties);
    });
}

void DrawColors(std::span<const Item> items) {
    for (const Item& item : items)
        if (const std::optional<int> pass = item.material->GetShader()->FindPass("Forward"))
            DrawItem(item, *item.material, *pass);
}

void DrawDepths(std::span<const Item> items, const Handle<RenderTarget>& target) {
    const Draw::TargetScope scope({target});
    Draw::Clear(std::nullopt, true);
    for (const Item& item : items) {
        // An item without a depth pass of its own gets the engine's if it is opaque; a transparent
        // one is left out and so casts no shadow.
        if (const std::optional<int> pass = item.material->GetShader()->FindPass("Depth"))
            DrawItem(item, *item.material, *pass);
        else if (item.IsOpaque())
            DrawItem(item, Gl::EngineMaterial("Hidden/DepthOnly"), 0);
    }
}

void DrawShadowMap(const Camera& camera, Borrowed& map) {
    // Set first so that each early return leaves 0 here instead of the value from an earlier
    // camera's map.
    ShaderGlobals().SetFloat(GetIds().shadowTexel, 0);
    const Handle<Sun> sun = Sun::Current();
    if (!sun || !sun->castsShadows || !(sun->shadowDistance > 0))
        return;

    // The map moves by whole texels, or the shadows' edges would crawl as the camera moves.
    const float radius = sun->shadowDistance * 0.6f;
    // With a shadow distance of 50 the radius is 30, and one texel covers 60 / 2048, about 0.03
    // units.
    const float texel = 2 * radius / ShadowMapSide;
    // Has the sun's rotation but no position, so the texel grid that `center` is rounded to stays
    // put while the camera moves.
    const Mat4 view = glm::inverse(ComposeMatrix({}, sun->GetTransform().Rotation(), {1, 1, -1}));
    const Vec3 ahead = camera.ViewportToWorld({0.5f, 0.5f, sun->shadowDistance * 0.45f});
    const Vec3 center = glm::floor(TransformPoint(view, ahead) / texel) * texel;
    // The view looks along negative Z, so depths are negated. With center.z = -10 and radius 30
    // the range runs from -190 to 40, reaching 200 units from the center towards the sun and 30
    // away from it.
    const Mat4 projection = glm::ortho(center.x - radius, center.x + radius, center.y - radius,
                                       center.y + radius, -center.z - ShadowCasterReach, -center.z + radius);

    const Frustum frustum(projection * view);
    std::vector<Item> casters;
    // Tests against the sun's frustum, not the camera's, so that casters outside the picture still
    // throw shadows into it. The camera's culling mask applies all the same.
    for (MeshRenderer* renderer : Enabled<MeshRenderer>())
        if (renderer->shadows != ShadowCasting::Off && IsSeen(*renderer, camera, frustum))
            AddItems(casters, *renderer, ahead);
    if (casters.empty())
        return;

    // Replaces the camera's matrices, which `DrawView` has set, and brings them back on return,
    // before the scene is drawn.
    const Draw::ViewScope scope(view, projection);
    DrawDepths(casters, map.Take(glm::ivec2(ShadowMapSide), TextureFormat::Depth32));
    ShaderGlobals().SetTexture(GetIds().shadowMap, map.target);
    ShaderGlobals().SetMatrix(GetIds().shadowMatrix, projection * view);
    ShaderGlobals().SetFloat(GetIds().shadowTexel, texel);
}

void DrawTransparent(std::span<const Item> items, RenderTarget& scene) {
    if (items.empty())
        return;
    const glm::ivec2 size(scene.Width(), scene.Height());
    Borrowed color;
    Borrowed depth;
    // Transparent materials can sample the scene behind them, but a texture can't be read while it
    // is drawn to, hence the copies. They're taken once, so transparent items don't appear in
    // them.
    Draw::Copy(&scene, color.Take(size, scene.Format()));
    Draw::Copy(scene.Depth(), depth.Take(size, TextureFormat::Depth32));
    ShaderGlobals().SetTexture(GetIds().opaqueColor, color.target);
    ShaderGlobals().SetTexture(GetIds().opaqueDepth, depth.target);
    DrawColors(items);
    // Unset before `color` and `depth` go back to the pool at the end of the function.
    ShaderGlobals().SetTexture(GetIds().opaqueColor, nullptr);
    ShaderGlobals().SetTexture(GetIds().opaqueDepth, nullptr);
}

void DrawPicture(const Camera& camera, std::span<const Item> opaque, std::span<const Item> transparent) {
    // Declared out here so that the map stays borrowed while the items drawn below sample it.
    Borrowed shadowMap;
    DrawShadowMap(camera, shadowMap);

    Borrowed scene;
    const Draw::TargetScope scope({scene.Take(camera.PixelSize(), TextureFormat::Rgba16F, 32)});
    Draw::Clear(Colors::Clear, true);
    DrawColors(opaque);
    if (!camera.isOverlay)
        Draw::FullScreen(Gl::EngineMaterial("Hidden/Sky"), 0);
    DrawTransparent(transparent, *scene.target);
    // The tone map has one pass for ordinary cameras and another for overlays, which draw over the
    // earlier picture.
    Draw::Blit(scene.target, camera.target ? camera.target : nullptr, Gl::EngineMaterial("Hidden/ToneMap"),
               camera.isOverlay ? 1 : 0);
    ShaderGlobals().SetTexture(GetIds().shadowMap, nullptr);
}

void DrawView(const Camera& camera, std::vector<Item>& items) {
    std::ranges::sort(items, {}, &Item::Order);
    // Relies on the sort: the queue is the first key and alone decides `IsOpaque`, so all opaque
    // items come first.
    const auto firstTransparent = std::ranges::partition_point(items, &Item::IsOpaque);

    UploadLighting();
    ShaderGlobals().SetFloat(GetIds().time, static_cast<float>(Clock::Time()));
    ShaderGlobals().SetVector(GetIds().targetSize, Vec2(camera.PixelSize()));
    const Draw::ViewScope view(camera.WorldToCamera(), camera.Projection());
    if (camera.target && camera.target->IsDepth())
        DrawDepths({items.begin(), firstTransparent}, camera.target);
    else
        DrawPicture(camera, {items.begin(), firstTransparent}, {firstTransparent, items.end()});
}

} // namespace

void ForwardRenderer::Render(const Camera& camera) {
    // Without a target or a drawn screen nothing is drawn, yet the loop below still runs to stamp
    // the visible renderers.
    const bool isDrawn = camera.target || Screen::IsDrawn();
    const Frustum frustum = camera.GetFrustum();
    const Vec3 eye = camera.GetTransform().Position();
    std::vector<Item> items;
    for (MeshRenderer* renderer : Enabled<MeshRenderer>()) {
        if (!IsSeen(*renderer, camera, frustum))
            continue;
        // Stamped before the shadow mode is looked at, so a renderer that shows just its shadow
        // counts as seen too.
        renderer->m_SeenInRound = currentRound;
        if (isDrawn && renderer->shadows != ShadowCasting::ShadowsOnly)
            AddItems(items, *renderer, eye);
    }
    if (isDrawn)
        DrawView(camera, items);
}

void ForwardRenderer::RenderEnabledCameras() {
    ++currentRound;
    // A copy, since handlers of the camera events may change the list; kept, to spare each frame an
    // allocation.
    static Base::Immortal<std::vector<Handle<Camera>>> cameras;
    cameras->assign(Enabled<Camera>().begin(), Enabled<Camera>().end());
    // Overlays come after all other cameras whatever their `order`, as false sorts before true;
    // the id settles ties.
    std::ranges::sort(*cameras, {}, [](const Handle<Camera>& camera) {
        return std::tuple(camera->isOverlay, camera->order, camera.Id());
    });
    // Checked again for each camera, since handlers run by an earlier one may have destroyed or
    // disabled it. The guard lets the remaining cameras render when one throws.
    for (const Handle<Camera>& camera : *cameras)
        if (camera && camera->IsRunning())
            RunGuarded([&] { camera->Render(); });
}

std::int64_t ForwardRenderer::Round() {
    return currentRound;
}

} // namespace Engine
