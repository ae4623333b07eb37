/*
 * Contains the members of the engine-backed animator that do more than pass a call on. State names
 * are hashed before they reach the engine, the controller's parameters are converted once in the
 * constructor, and the state queries look at layer 0 only. `GetAnimationNames` and
 * `IsPlayingAnimation` cope with an animator that is gone, while the playback calls count on it
 * being there.
 */
#include "qor/vertexanimation/EngineAnimator.h"

#include "base/Error.h"
#include "base/SaturatingCast.h"
#include "engine/core/Log.h"

using namespace Engine;

namespace VertexAnimation {
namespace {

AnimationParameterInfo Describe(const AnimationController::Parameter& parameter) {
    AnimationParameterInfo info{parameter.name, NameHash(parameter.name),
                                static_cast<std::int32_t>(parameter.kind)};
    // The controller keeps one number for the initial value, and the kind decides which field
    // receives it. Kinds other than Float and Int end up as a bool, so 0.5 would give true.
    if (info.type == AnimationParameterInfo::Float)
        info.defaultFloat = static_cast<float>(parameter.initial);
    else if (info.type == AnimationParameterInfo::Int)
        info.defaultInt = Base::SaturatingCast<int>(parameter.initial);
    else
        info.defaultBool = parameter.initial != 0;
    return info;
}

std::string NoStateName() {
    Log::Error("Not implemented!");
    return {};
}

} // namespace

// `owner` has been moved from by the time `mAnimator` is initialised, so the lookup goes through
// the base's `mOwner`.
EngineAnimator::EngineAnimator(Handle<SceneObject> owner)
    : AnimatorBase(std::move(owner)), mAnimator(mOwner->GetComponent<Animator>()) {
    // Without a controller the parameter list simply stays empty.
    if (const auto controller = Base::Require(mAnimator, "The object's animator").runtimeAnimatorController())
        std::ranges::transform(controller->parameters, std::back_inserter(mParameters), Describe);
}

std::span<AnimationParameterInfo> EngineAnimator::parameters() {
    return mParameters;
}

AnimationParameterInfo* EngineAnimator::GetParameter(int index) {
    // The cast covers negative indices too: -1 becomes the largest `size_t` and fails the
    // comparison.
    return static_cast<std::size_t>(index) < mParameters.size() ? &mParameters[index] : nullptr;
}

void EngineAnimator::Play(std::string_view stateName, float normalizedStartOffset) {
    Play(NameHash(stateName), normalizedStartOffset);
}

void EngineAnimator::Play(int stateNameHash, float normalizedStartOffset) {
    mAnimator->Play(stateNameHash, Animator::AnyLayer, normalizedStartOffset);
}

void EngineAnimator::PlayInFixedTime(std::string_view stateName, float /*normalizedStartOffset*/) {
    mAnimator->PlayInFixedTime(NameHash(stateName));
}

void EngineAnimator::CrossFade(std::string_view stateName, float normalizedTimeOffset) {
    CrossFade(NameHash(stateName), normalizedTimeOffset);
}

// Here the value is the fade's duration.
void EngineAnimator::CrossFade(int stateHashName, float normalizedTimeOffset) {
    mAnimator->CrossFade(stateHashName, normalizedTimeOffset);
}

void EngineAnimator::UpdateAnimator(float deltaTime) {
    mAnimator->Advance(deltaTime);
}

std::vector<std::string> EngineAnimator::GetAnimationNames() const {
    std::vector<std::string> names;
    // A missing animator and a missing controller both lead to an empty list.
    if (const auto controller = mAnimator ? mAnimator->runtimeAnimatorController() : nullptr)
        for (const AnimationController::Clip& clip : controller->clips)
            names.push_back(clip.name);
    return names;
}

bool EngineAnimator::IsPlayingAnimation(std::string_view animStateName) const {
    // The next state counts as well, so the answer is true as soon as a fade towards the state has
    // begun.
    return mAnimator && (GetCurrentAnimatorStateInfo(0).IsName(animStateName) ||
                         GetNextAnimatorStateInfo(0).IsName(animStateName));
}

bool EngineAnimator::IsPlayingAnimation(int animStateHash) const {
    return mAnimator && (GetCurrentAnimatorStateInfo(0).shortNameHash == animStateHash ||
                         GetNextAnimatorStateInfo(0).shortNameHash == animStateHash);
}

float EngineAnimator::GetCurrentNormalizedTime() const {
    return GetCurrentAnimatorStateInfo(0).normalizedTime;
}

std::string EngineAnimator::GetCurrentStateName() const {
    return NoStateName();
}

std::string EngineAnimator::GetNextStateName() const {
    return NoStateName();
}

} // namespace VertexAnimation
