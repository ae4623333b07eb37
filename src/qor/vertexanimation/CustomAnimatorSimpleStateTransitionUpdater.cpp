/*
 * Turns each change of state into values in the renderers' property blocks, from which shaders
 * play the clip. A request normally waits in `mNextState` until the next `Update`, which switches
 * first and then asks the playing state for a transition. The blocks also serve as memory:
 * `Update` reads the clip's start and end back from the first renderer that is present.
 */
#include "qor/vertexanimation/CustomAnimatorSimpleStateTransitionUpdater.h"

#include <utility>

using namespace Engine;

namespace VertexAnimation {
namespace {

constexpr float NeverEnds = 100000000;

/// A clip that does not loop stops this early, or the shader would wrap to its first frame.
constexpr float EndMargin = 0.01f;

struct ShaderIds {
    PropertyId AnimationData = "_AnimationData";
    PropertyId AnimSampleOffset = "_AnimSampleOffset";
    PropertyId BoundMin = "_BoundMin";
    PropertyId BoundRange = "_BoundRange";
};

const ShaderIds& Ids() {
    static const ShaderIds ids;
    return ids;
}

} // namespace

using Updater = CustomAnimatorSimpleStateTransitionUpdater;

Updater::CustomAnimatorSimpleStateTransitionUpdater(CustomAnimationState& initialState, Renderers renderers,
                                                    float animTime)
    : mCurrentState(&initialState) {
    WriteShaderValues(renderers, animTime);
}

void Updater::Update(float animTime, const CustomAnimationStateMachine& statemachine,
                     const Renderers& renderers) {
    // Switching comes first, so that the block read below already holds the new clip's start and
    // end.
    if (mNextState)
        Switch(renderers, animTime);
    const PropertyBlock* block = GetProp(renderers);
    const Vec4 span = block ? block->GetVector(Ids().AnimationData) : Vec4(0);
    if (CustomAnimationState* destination = mCurrentState->Update(animTime, span.x, span.y, statemachine))
        SetState(*destination, 0, renderers, animTime);
}

void Updater::SetState(CustomAnimationState& state, float nextStateStartOffset, Renderers renderers,
                       float animTime) {
    mNextStateStartOffset = nextStateStartOffset;
    if (mNextState) {
        mNextState = &state;
        Switch(renderers, animTime);
    } else if (&state != mCurrentState || state.animStateInfo().replay) {
        mNextState = &state;
    }
}

const PropertyBlock* Updater::GetProp(Renderers renderers) {
    for (const Handle<MeshRenderer>& renderer : renderers)
        if (renderer)
            return &renderer->properties;
    return nullptr;
}

void Updater::Switch(Renderers renderers, float animTime) {
    // When a state replays, the old and the new one are the same object. The reset to the offset
    // must come last, or zero would overwrite it.
    mCurrentState->Reset(0);
    mCurrentState = std::exchange(mNextState, nullptr);
    mCurrentState->Reset(mNextStateStartOffset);
    WriteShaderValues(renderers, animTime);
}

void Updater::WriteShaderValues(Renderers renderers, float animTime) const {
    const AnimationInfo& clip = mCurrentState->animInfo();
    // With the clock at 10, an offset of 0.5 and a clip of 2 seconds that does not loop, start is
    // 9.5 and end is 11.49.
    const float start = animTime - mNextStateStartOffset;
    const float end = clip.loop ? NeverEnds : start + clip.lengthInSeconds - EndMargin;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i])
            continue;
        // `at` throws if the state has fewer material infos than there are renderers.
        const MaterialInfo& material = *mCurrentState->materialInfos.at(i);
        PropertyBlock& block = renderers[i]->properties;
        block.SetVector(Ids().AnimationData, Vec4(start, end, clip.lengthInSeconds, material.endFrameRatio));
        block.SetFloat(Ids().AnimSampleOffset, material.sampleOffset);
        block.SetVector(Ids().BoundMin, material.boundMin);
        block.SetVector(Ids().BoundRange, material.boundRange);
    }
}

} // namespace VertexAnimation
