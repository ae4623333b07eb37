/*
 * Runs one character's baked states by a single clock. Construction checks the records, builds the
 * states and links their transitions as pointers into the state list, which must therefore not
 * grow or move afterwards. From then on a switch comes from the frame's step, from a call to play
 * a state, or from a parameter change that lets a transition match, and each goes through the
 * transition updater. Event callbacks run in the middle of a step and may ask for a switch
 * themselves.
 */
#include "qor/vertexanimation/CustomAnimationStateMachine.h"

#include "base/Error.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <map>

using namespace Engine;
using Base::InvalidDataError;

namespace VertexAnimation {
namespace {

// The n-th record with a renderer's name belongs to clip n. For records A, B, A, B and clip 1 the
// table gets the third and fourth. It keeps the record order, which has to be the order of the
// renderers as well.
std::vector<const MaterialInfo*> MaterialsOfClip(std::span<const MaterialInfo> records, int clipIndex) {
    std::vector<const MaterialInfo*> table;
    std::map<std::string_view, int> seen;
    for (const MaterialInfo& record : records)
        if (seen[record.meshRendererName]++ == clipIndex)
            table.push_back(&record);
    return table;
}

CustomAnimationStates MakeStates(std::span<const AnimationInfo> clips,
                                 std::span<const AnimationStateInfo> records,
                                 std::span<const MaterialInfo> materials, std::size_t rendererCount) {
    if (records.empty())
        throw InvalidDataError("The baked animation has no state.");
    // A state divides by the frame count less one and by the length. The negated test also turns
    // away a NaN length.
    for (const AnimationInfo& clip : clips)
        if (clip.totalFrames < 2 || !(clip.lengthInSeconds > 0))
            throw InvalidDataError(
                fmt::format("The baked clip '{}' needs a length and two frames.", clip.clipName));

    CustomAnimationStates states;
    states.reserve(records.size());
    for (const AnimationStateInfo& record : records) {
        const int index = record.animationIndex;
        // The cast turns a negative index into a huge one, so a single comparison catches both
        // ends.
        if (static_cast<std::size_t>(index) >= clips.size())
            throw InvalidDataError(fmt::format("The baked state '{}' plays clip {}, but there are {}.",
                                               record.stateName, index, clips.size()));
        states.emplace_back(NameHash(record.stateName), record, clips[index], index,
                            MaterialsOfClip(materials, index));
        // The records are counted, not matched by name; a surplus is accepted.
        if (states.back().materialInfos.size() < rendererCount)
            throw InvalidDataError(fmt::format("The baked clip '{}' lacks material records for {} renderers.",
                                               clips[index].clipName, rendererCount));
    }
    return states;
}

void ReportMissing(const auto& state) {
    Log::Error(fmt::format("animation state {} not found!", state));
}

} // namespace

struct CustomAnimationStateMachine::Callbacks {
    StringEventCallback onString;
    IntEventCallback onInt;
    FloatEventCallback onFloat;
};

// `LinkStates` runs while the members are being initialised, so the states must be declared before
// the updater, which is given the first one.
CustomAnimationStateMachine::CustomAnimationStateMachine(std::span<const AnimationInfo> animations,
                                                         std::span<const AnimationStateInfo> states,
                                                         std::span<const AnimationParameterInfo> parameters,
                                                         Renderers renderers,
                                                         std::span<const MaterialInfo> materialInfos)
    : mActiveParameters(parameters.begin(), parameters.end()),
      mStates(MakeStates(animations, states, materialInfos, renderers.size())),
      mStateTransitionUpdater(LinkStates(), renderers, 0) {}

/// Returns the first.
CustomAnimationState& CustomAnimationStateMachine::LinkStates() {
    for (CustomAnimationState& state : mStates)
        state.PostInit(*this);
    // `MakeStates` has refused an empty list, so there is a first state.
    return mStates.front();
}

void CustomAnimationStateMachine::Update(const Renderers& renderers) {
    // Speed scales only the time being added: 0.02 s at speed 2 adds 0.04, and a later change of
    // speed does not shift what has already been played.
    mAnimTime += Clock::DeltaTime() * mSpeed;
    mStateTransitionUpdater.Update(mAnimTime, *this, renderers);
}

void CustomAnimationStateMachine::Play(std::string_view name, float normalizedNextStateFixedStartOffset,
                                       Renderers renderers) {
    const CustomAnimationState* state = GetState(name);
    // An unknown name gives length 0 here and is reported by the call below.
    const float length = state ? state->animInfo().lengthInSeconds : 0;
    PlayInFixedTime(name, normalizedNextStateFixedStartOffset * length, renderers);
}

void CustomAnimationStateMachine::Play(int stateHashName, float normalizedNextStateFixedStartOffset,
                                       Renderers renderers) {
    const auto state = std::ranges::find(mStates, stateHashName, &CustomAnimationState::id);
    if (state == mStates.end())
        return ReportMissing(stateHashName);
    // An offset of 0.25 starts a 2 s clip at 0.5 s.
    const float offset = normalizedNextStateFixedStartOffset * state->animInfo().lengthInSeconds;
    mStateTransitionUpdater.SetState(*state, offset, renderers, mAnimTime);
}

void CustomAnimationStateMachine::PlayInFixedTime(std::string_view name, float nextStateFixedStartOffset,
                                                  Renderers renderers) {
    if (CustomAnimationState* state = GetState(name))
        mStateTransitionUpdater.SetState(*state, nextStateFixedStartOffset, renderers, mAnimTime);
    else
        ReportMissing(name);
}

// Tests at the time of the last step, as soon as a setter has changed a value. A trigger that
// completes a transition is used up in here, so it can read false again when `SetTrigger` returns.
void CustomAnimationStateMachine::CheckTransition(Renderers renderers) {
    if (CustomAnimationState* destination = currentState()->CheckTransition(mActiveParameters))
        mStateTransitionUpdater.SetState(*destination, 0, renderers, mAnimTime);
}

AnimationParameterInfo* CustomAnimationStateMachine::GetParameter(int index) {
    // Index -1 wraps to a huge value and gives null. Unlike the setters, a write through the
    // pointer is not followed by a transition check.
    return static_cast<std::size_t>(index) < mActiveParameters.size() ? &mActiveParameters[index] : nullptr;
}

bool CustomAnimationStateMachine::HasState(int id) const {
    return std::ranges::find(mStates, id, &CustomAnimationState::id) != mStates.end();
}

// The first match wins for a repeated name. Transitions hold these pointers for the machine's
// whole life.
CustomAnimationState* CustomAnimationStateMachine::GetState(std::string_view stateName) {
    for (CustomAnimationState& state : mStates)
        if (state.animStateInfo().stateName == stateName)
            return &state;
    return nullptr;
}

std::vector<std::string> CustomAnimationStateMachine::GetAnimationNames() const {
    std::vector<std::string> names;
    // States that share a clip each add its name, so it can occur twice.
    for (const CustomAnimationState& state : mStates)
        names.push_back(state.animInfo().clipName);
    return names;
}

bool CustomAnimationStateMachine::IsPlayingAnimation(std::string_view animStateName) const {
    return currentState()->animStateInfo().stateName == animStateName ||
           (nextState() && nextState()->animStateInfo().stateName == animStateName);
}

bool CustomAnimationStateMachine::IsPlayingAnimation(int animStateHashName) const {
    return currentState()->id() == animStateHashName ||
           (nextState() && nextState()->id() == animStateHashName);
}

void CustomAnimationStateMachine::RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                                                 IntEventCallback intEventCallback,
                                                                 FloatEventCallback floatEventCallback) {
    // All three are replaced together; an empty function means that its kind of call is left out.
    mCallbacks = std::make_shared<Callbacks>(std::move(stringEventCallback), std::move(intEventCallback),
                                             std::move(floatEventCallback));
}

// Each call holds the callbacks anew, since the one before may have replaced them.
void CustomAnimationStateMachine::TriggerEventCallback(const AnimationEventInfo& eventInfo) const {
    // The held pointer keeps the function alive while it runs, even if it unregisters itself. An
    // event goes to each callback that is set, with that kind's value; unregistering in the first
    // call silences the other two.
    if (const auto held = mCallbacks; held && held->onInt)
        held->onInt(eventInfo.functionName, eventInfo.intParameter);
    if (const auto held = mCallbacks; held && held->onString)
        held->onString(eventInfo.functionName, eventInfo.stringParameter);
    if (const auto held = mCallbacks; held && held->onFloat)
        held->onFloat(eventInfo.functionName, eventInfo.floatParameter);
}

} // namespace VertexAnimation
