/*
 * Issues immediate draws against a shared state of active targets and view matrices. The scopes
 * swap that state and put the earlier one back when they go, so they nest and must end in reverse
 * order. `SetView` also publishes the matrices as shader globals. `Blit` is a target scope around
 * `FullScreen`, and `Copy` falls back to `Blit` when a direct transfer won't do.
 */
#include "engine/graphics/Draw.h"

#include "base/Immortal.h"
#include "engine/graphics/gl/Pipeline.h"

#include <glm/gtc/type_ptr.hpp>

namespace Engine {
namespace {

struct State {
    DrawTargets targets;
    Mat4 view;
    Mat4 projection;
    PropertyBlock source;

    const PropertyId modelId{"u_Model"};
    const PropertyId sourceId{"u_Source"};
};

State& GetState() {
    static Base::Immortal<State> state;
    return *state;
}

void SetView(const Mat4& view, const Mat4& projection) {
    static const PropertyId viewId("u_View"), projectionId("u_Projection"), bothId("u_ViewProjection"),
        inverseId("u_InverseViewProjection"), positionId("u_CameraPosition");
    GetState().view = view;
    GetState().projection = projection;
    ShaderValues& globals = ShaderGlobals();
    globals.SetMatrix(viewId, view);
    globals.SetMatrix(projectionId, projection);
    globals.SetMatrix(bothId, projection * view);
    // The inverse of a product is the product of the inverses in reverse order, so this undoes
    // `projection * view`.
    globals.SetMatrix(inverseId, glm::inverse(view) * glm::inverse(projection));
    // The last column of the inverse view is the camera's position in the world.
    globals.SetVector(positionId, glm::inverse(view)[3]);
}

} // namespace

Draw::TargetScope::TargetScope(DrawTargets targets)
    : m_Previous(std::exchange(GetState().targets, std::move(targets))) {}

Draw::TargetScope::~TargetScope() {
    GetState().targets = std::move(m_Previous);
}

Draw::ViewScope::ViewScope(const Mat4& view, const Mat4& projection)
    : m_PreviousView(GetState().view), m_PreviousProjection(GetState().projection) {
    SetView(view, projection);
}

Draw::ViewScope::~ViewScope() {
    // Goes through `SetView` so that the shader globals return to the earlier values along with
    // the state.
    SetView(m_PreviousView, m_PreviousProjection);
}

const DrawTargets& Draw::Targets() {
    return GetState().targets;
}

void Draw::Clear(std::optional<Color> color, bool depth) {
    // Tried just for clears of colour alone; when it returns false, the ordinary clear below does
    // the work.
    if (color && !depth && Gl::ClearWithKernel(Targets(), *color))
        return;
    Gl::BindForDrawing(Targets());
    if (color)
        for (GLint buffer : {0, 1})
            glClearBufferfv(GL_COLOR, buffer, glm::value_ptr(color->ToVector()));
    if (depth) {
        // `glClear` obeys the depth mask, which an earlier pass may have left off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
}

void Draw::Triangles(Mesh& mesh, const Material& material, int pass, const Mat4& localToWorld,
                     const PropertyBlock* overrides) {
    ShaderGlobals().SetMatrix(GetState().modelId, localToWorld);
    if (!Gl::BeginPass(material, pass, overrides))
        return;
    // A mirroring matrix reverses the winding of triangles: a scale of (-1, 1, 1) has determinant
    // -1, so counter-clockwise becomes the front for this mesh. Clockwise is set again afterwards,
    // as other draws count on it.
    const bool isMirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
    glFrontFace(isMirrored ? GL_CCW : GL_CW);
    mesh.Submit();
    glFrontFace(GL_CW);
}

void Draw::FullScreen(const Material& material, int pass, const Handle<Texture>& source) {
    State& state = GetState();
    state.source.SetTexture(state.sourceId, source);
    if (Gl::BeginPass(material, pass, &state.source)) {
        glDisable(GL_CULL_FACE);
        Gl::SubmitFullScreen();
    }
    // The block is shared by all calls, so the source is taken out again, also when the pass could
    // not begin.
    state.source.Clear();
}

void Draw::Blit(const Handle<Texture>& source, const Handle<RenderTarget>& destination,
                const Material& material, int pass) {
    const TargetScope scope({destination});
    FullScreen(material, pass, source);
}

void Draw::Copy(const Handle<Texture>& source, const Handle<RenderTarget>& destination) {
    const Handle<RenderTarget> target = source.As<RenderTarget>();
    // A null destination, the screen, is never alike and so takes the `Blit` path, as does a
    // source that isn't a render target or differs in size or format.
    const bool isAlike = destination && source->Format() == destination->Format() &&
                         source->Width() == destination->Width() && source->Height() == destination->Height();
    if (target && isAlike)
        Gl::Transfer(*target, destination);
    else
        Blit(source, destination, Gl::EngineMaterial("Hidden/Copy"));
}

} // namespace Engine
