#pragma once

#include "engine/graphics/MeshRenderer.h"
#include "qor/vertexanimation/CustomAnimationState.h"

namespace VertexAnimation {

/// A missing or destroyed renderer is skipped, and keeps its position.
using Renderers = std::span<const Engine::Handle<Engine::MeshRenderer>>;

/// Holds a machine's playing and pending state, and tells the renderers' shaders about each switch.
class CustomAnimatorSimpleStateTransitionUpdater {
public:
    CustomAnimatorSimpleStateTransitionUpdater(CustomAnimationState& initialState, Renderers renderers,
                                               float animTime);

    /// The list by reference: an event callback may destroy the animator, which empties it for the rest of
    /// the step.
    void Update(float animTime, const CustomAnimationStateMachine& statemachine, const Renderers& renderers);

    /// The state starts with the next step, or at once when it displaces a pending one.
    void SetState(CustomAnimationState& state, float nextStateStartOffset, Renderers renderers,
                  float animTime);

    /// The values of the first renderer, or null when there is none.
    static const Engine::PropertyBlock* GetProp(Renderers renderers);

    CustomAnimationState* currentState() const { return mCurrentState; }
    CustomAnimationState* nextState() const { return mNextState; }

private:
    void Switch(Renderers renderers, float animTime);
    void WriteShaderValues(Renderers renderers, float animTime) const;

    CustomAnimationState* mCurrentState;
    CustomAnimationState* mNextState = nullptr;
    float mNextStateStartOffset = 0;
};

} // namespace VertexAnimation
