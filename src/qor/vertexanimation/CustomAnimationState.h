#pragma once

#include "qor/vertexanimation/CustomAnimStateTransition.h"

namespace VertexAnimation {

class CustomAnimationStateMachine;

/// One state of a machine, which owns it: where its clip stands, and which events this pass has fired.
class CustomAnimationState {
public:
    /// The records must outlive it.
    CustomAnimationState(int id, const AnimationStateInfo& state, const AnimationInfo& clip, int clipIndex,
                         std::vector<const MaterialInfo*> materials);

    /// Links the transitions, once all states exist.
    void PostInit(CustomAnimationStateMachine& stateMachine);

    /// Moves to the clock's reading in a clip that runs from `start` to `end`, and fires the events on the
    /// way. Transitions are only looked at near the clip's end. Returns the state to go to, or null.
    CustomAnimationState* Update(float animTime, float start, float end, Parameters parameters,
                                 const CustomAnimationStateMachine& stateMachine);
    CustomAnimationState* CheckTransition(Parameters parameters) const;
    void Reset(float startTime);

    int GetFrame(float time) const;
    float GetNormalizedCurrentTime() const;

    /// With the clip spread over all its frames.
    float currentFrame() const { return static_cast<float>(mCurrentFrame); }
    /// With the clip spread over the intervals between its frames.
    float currentFrameFlaot() const { return mCurrentFrameFloat; }
    const AnimationInfo& animInfo() const { return *mAnimInfo; }
    const AnimationStateInfo& animStateInfo() const { return *mAnimStateInfo; }
    int id() const { return mID; }
    int clipIndex() const { return mClipIndex; }

private:
    /// False when a callback has switched states, which ends the step.
    bool FireEvents(float until, const CustomAnimationStateMachine& stateMachine);
    CustomAnimationState* FindDestination(float normalizedTime, Parameters parameters) const;
    void BeginPass(float pass);

    const AnimationInfo* mAnimInfo;
    const AnimationStateInfo* mAnimStateInfo;
    float mCurrentTime = 0;
    int mCurrentFrame = 0;
    float mCurrentFrameFloat = 0;
    float mTimeStep;
    float mPass = 0; // Whole clip lengths since the start.
    std::uint32_t mResetCount = 0;
    int mID;
    int mClipIndex;
    bool mPassWasChecked = false;
    std::vector<bool> mTriggeredEvents;
    std::vector<CustomAnimStateTransition> mTransitions;

public:
    /// By the renderer's position in the player's list.
    std::vector<const MaterialInfo*> materialInfos;
};

} // namespace VertexAnimation
