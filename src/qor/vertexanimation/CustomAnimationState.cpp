/*
 * Moves a state through its clip by the machine's clock, fires the events that fall due and finds
 * the transition to take. Each step derives the position afresh from the time since the start; the
 * pass number, the event marks and the checked flag carry over to the next. Due events fire before
 * transitions are tested, and a callback may itself reset the state, in which case the rest of the
 * step is dropped.
 */
#include "qor/vertexanimation/CustomAnimationState.h"

#include "base/Error.h"
#include "base/SaturatingCast.h"
#include "engine/animation/AnimationTypes.h"
#include "qor/vertexanimation/CustomAnimationStateMachine.h"

#include <limits>

namespace VertexAnimation {

// The time step is the gap between neighbouring frames: 31 frames in 1 s give 1/30 s. A clip
// therefore needs at least two frames.
CustomAnimationState::CustomAnimationState(int id, const AnimationStateInfo& state, const AnimationInfo& clip,
                                           int clipIndex, std::vector<const MaterialInfo*> materials)
    : mAnimInfo(&clip),
      mAnimStateInfo(&state),
      mTimeStep(clip.lengthInSeconds / (static_cast<float>(clip.totalFrames) - 1)),
      mID(id),
      mTriggeredEvents(state.events.size()),
      mClipIndex(clipIndex),
      materialInfos(std::move(materials)) {}

void CustomAnimationState::PostInit(CustomAnimationStateMachine& stateMachine) {
    mTransitions.clear();
    for (const AnimationTransitionInfo& info : mAnimStateInfo->transitions) {
        const CustomAnimationState* from = stateMachine.GetState(info.fromStateName);
        if (!from)
            throw Base::InvalidDataError("A baked transition starts at the unknown state '" +
                                         info.fromStateName + "'.");
        std::vector<CustomAnimStateTransitionCondition> conditions;
        for (const AnimationTransitionConditionInfo& condition : info.conditions)
            conditions.emplace_back(TransitionConditionMode{condition.mode}, condition.parameter,
                                    condition.threshold);
        mTransitions.emplace_back(*from, stateMachine.GetState(info.toStateName), std::move(conditions),
                                  info.hasExitTime, info.exitTime, info.transitionOffset,
                                  info.transitionDuration, info.fixedDuration);
    }
}

CustomAnimationState* CustomAnimationState::Update(float animTime, float start, float end,
                                                   const CustomAnimationStateMachine& stateMachine) {
    const AnimationInfo& clip = *mAnimInfo;
    const auto frames = static_cast<float>(clip.totalFrames);
    // Counted in clip lengths: 5 s into a 2 s loop is 2.5, so pass 2 and halfway through it.
    const float lengths = std::min(animTime - start, end - start) / clip.lengthInSeconds;
    const float pass = std::trunc(lengths);

    // A step can jump over the end of a loop; what was due there still happens, once.
    if (clip.loop && pass > mPass) {
        // Infinity makes every event still unmarked in the old pass due, before `BeginPass` clears
        // the marks.
        if (!FireEvents(std::numeric_limits<float>::infinity(), stateMachine))
            return nullptr;
        // With 30 frames, a step from 0.95 to 1.02 misses the closing half frame where transitions
        // are tested, so they are tested here as at the clip's end, unless that pass has had its
        // test.
        CustomAnimationState* destination =
            mPassWasChecked ? nullptr : FindDestination(1, stateMachine.parameters());
        BeginPass(pass);
        if (destination)
            return destination;
    }
    mPass = pass;

    // Halfway through 30 frames this is 15, the interval position below is 14.5, and the time is
    // 15/29 of the length. The time thus reaches the full length at position 29, which lets an
    // event at the very end fall due.
    const float position = (lengths - pass) * frames;
    mCurrentFrameFloat = (lengths - pass) * (frames - 1);
    mCurrentTime = mTimeStep * position;
    mCurrentFrame = Base::SaturatingCast<int>(position);
    // A dense clip stops short of its last half frame. Without renderers, start and end are both 0.
    const bool hasStopped = animTime >= end && end != start;
    // A clip that stops after exactly one length has a fraction of 0, which would hide its last
    // events.
    if (hasStopped)
        mCurrentTime = std::max(mCurrentTime, clip.lengthInSeconds);
    if (!FireEvents(mCurrentTime, stateMachine))
        return nullptr;

    if (mCurrentFrame >= 0 && position + 0.5f < frames && !hasStopped)
        return nullptr;

    // Tested before the time is overwritten: at position 29.5 of 30 it stands at 29.5/29, past an
    // exit time of 1.
    CustomAnimationState* destination = CheckTransition(stateMachine.parameters());
    mPassWasChecked = true;
    mCurrentTime = clip.loop ? 0 : clip.lengthInSeconds;
    mCurrentFrame = clip.loop ? 0 : clip.totalFrames - 1;
    return destination;
}

bool CustomAnimationState::FireEvents(float until, const CustomAnimationStateMachine& stateMachine) {
    const std::uint32_t resetCount = mResetCount;
    const std::vector<AnimationEventInfo>& events = mAnimStateInfo->events;
    for (std::size_t i = 0; i < events.size() && resetCount == mResetCount; ++i) {
        if (events[i].time <= until && !mTriggeredEvents.IsSet(i)) {
            // Marked before the call, so that a callback that leads back here does not fire it
            // again. If the callback resets the state, the changed count ends the loop before it
            // marks events of the new run.
            mTriggeredEvents.Set(i);
            stateMachine.TriggerEventCallback(events[i]);
        }
    }
    return resetCount == mResetCount;
}

CustomAnimationState* CustomAnimationState::CheckTransition(Parameters parameters) const {
    return FindDestination(mCurrentTime / mAnimInfo->lengthInSeconds, parameters);
}

// Transitions with conditions go first, in list order. Those without are a fallback for clips that
// do not loop, so a loop is never left through one.
CustomAnimationState* CustomAnimationState::FindDestination(float normalizedTime,
                                                            Parameters parameters) const {
    for (const CustomAnimStateTransition& transition : mTransitions)
        if (transition.Match(normalizedTime, parameters))
            return transition.toState();
    if (!mAnimInfo->loop)
        for (const CustomAnimStateTransition& transition : mTransitions)
            if (transition.conditions().empty() && transition.MatchExitTimeOnly(normalizedTime))
                return transition.toState();
    return nullptr;
}

void CustomAnimationState::Reset(float startTime) {
    mCurrentTime = startTime;
    mCurrentFrame = GetFrame(startTime);
    ++mResetCount;
    // A start 5 s into a 2 s clip begins in pass 2; from pass 0 the next step would take those two
    // lengths for loop ends it had jumped over.
    BeginPass(std::trunc(startTime / mAnimInfo->lengthInSeconds));
}

void CustomAnimationState::BeginPass(float pass) {
    mPass = pass;
    mPassWasChecked = false;
    mTriggeredEvents.Clear();
}

int CustomAnimationState::GetFrame(float time) const {
    return Base::SaturatingCast<int>(std::floor(time / mTimeStep));
}

float CustomAnimationState::GetNormalizedCurrentTime() const {
    // The stored time can pass the length: position 29.2 of 30 gives 29.2/29.
    return std::clamp(mCurrentTime / mAnimInfo->lengthInSeconds, 0.0f, 1.0f);
}

} // namespace VertexAnimation
