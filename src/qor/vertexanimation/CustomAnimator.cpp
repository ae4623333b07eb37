/*
 * Ties a baked character in the scene to its state machine. Construction gathers the data, the
 * tagged renderers and the bones; each `Update` then steps the machine, hands its clock to the
 * visible renderers and, if there are any, poses the bones from the baked arrays. Most other
 * methods pass calls on to the machine, with the renderer list wherever a state switch may follow.
 */
#include "qor/vertexanimation/CustomAnimator.h"

#include "base/Error.h"
#include "base/SaturatingCast.h"
#include "engine/core/Log.h"
#include "qor/vertexanimation/AnimatorWrapper.h"
#include "qor/vertexanimation/Markers.h"

using namespace Engine;

namespace VertexAnimation {
namespace {

// `MoveBones` indexes the arrays unchecked, so each clip's block is tested once here. A block
// holds one entry per bone for each frame: 3 bones, 10 frames and start 60 need 90 entries.
void CheckBoneFrames(const BakedAnimationData& data) {
    const auto bones = static_cast<std::int64_t>(data.cpuDrivenCustomBoneNames.size());
    // One index reads all three arrays, so the shortest sets the limit.
    const auto poses = static_cast<std::int64_t>(
        std::min({data.cpuDrivenCustomBoneTranslations.size(), data.cpuDrivenCustomBoneRotations.size(),
                  data.cpuDrivenCustomBoneScalings.size()}));
    for (const AnimationInfo& clip : data.animationInfo) {
        const std::int64_t start = clip.cpuDrivenAnimStartOffset;
        if (bones > 0 && (start < 0 || start + bones * clip.totalFrames > poses))
            throw Base::InvalidDataError("The baked clip '" + clip.clipName +
                                         "' lies outside the bone arrays.");
    }
}

std::shared_ptr<const BakedAnimationData> ShareData(const Handle<AnimatorWrapper>& wrapper) {
    const BakedAnimationData& data =
        Base::Require(wrapper->animationData().Get(), "The baked animation data");
    CheckBoneFrames(data);
    // Shares ownership of the data, because the states keep pointers into its records.
    return {data.shared_from_this(), &data};
}

// The order counts: material records are looked up by a renderer's place in this list. Each tag
// adds an entry, inactive objects included.
std::vector<Handle<MeshRenderer>> TaggedRenderers(SceneObject& root) {
    std::vector<Handle<MeshRenderer>> renderers;
    for (const Handle<RendererTag>& tag : root.GetComponentsInSubtree<RendererTag>(Search::IncludeInactive))
        renderers.push_back(tag->Owner()->GetComponent<MeshRenderer>());
    return renderers;
}

/// The short way round.
Quat NormalizedLerp(Quat from, Quat to, float weight) {
    // q and -q are the same rotation, so a negative dot product is met by flipping the sign of
    // `to`. The weighted sum can be shorter than a unit quaternion, hence the normalizing.
    return glm::normalize(from * (1 - weight) + to * (glm::dot(from, to) < 0 ? -weight : weight));
}

} // namespace

CustomAnimator::CustomAnimator(Handle<SceneObject> owner) : CustomAnimator(owner, Gather(owner)) {}

CustomAnimator::Parts CustomAnimator::Gather(const Handle<SceneObject>& owner) {
    Parts parts{.wrapper = owner->GetComponent<AnimatorWrapper>()};
    parts.data = ShareData(parts.wrapper);
    parts.renderers = TaggedRenderers(*owner);
    return parts;
}

// The state machine reads `parts.data` and `parts.renderers`, so it has to be initialised before
// they are moved away. Its states point into the baked records, which `mData` then keeps alive.
CustomAnimator::CustomAnimator(Handle<SceneObject> owner, Parts parts)
    : AnimatorBase(std::move(owner)),
      mStateMachine(parts.data->animationInfo, parts.data->animationStateInfo, parts.data->parameterInfo,
                    parts.renderers, parts.data->materialInfos),
      mWrapper(std::move(parts.wrapper)),
      mData(std::move(parts.data)) {
    // A single renderer is kept in the animator itself. The view then points into this object, so
    // a copy's view would still refer to the original.
    if (parts.renderers.size() == 1) {
        mLoneRenderer = std::move(parts.renderers.front());
        mRenderers = {&mLoneRenderer, 1};
    } else {
        mMoreRenderers = std::move(parts.renderers);
        mRenderers = mMoreRenderers;
    }
    // A bone that is not found still takes a place, so that position i goes on matching the i-th
    // entry of each baked frame.
    for (const std::string& name : mData->cpuDrivenCustomBoneNames) {
        const Handle<SceneObject> bone = mOwner->FindChild(name);
        mCPUDrivenBones.emplace_back(bone ? &bone->GetTransform() : nullptr);
    }
}

void CustomAnimator::OnDestroy() {
    // The view goes first, so that it does not refer to cleared storage. Later steps then find no
    // visible renderer and leave the bones alone.
    mRenderers = {};
    mLoneRenderer = nullptr;
    mMoreRenderers.clear();
    mCPUDrivenBones.clear();
}

void CustomAnimator::Update() {
    mStateMachine.Update(mRenderers);
    // `WriteClock` stands first because it must run even without bones. A hidden character's bones
    // keep their old pose and catch up later, as a pose is computed from the state and not from
    // the pose before.
    if (WriteClock() && !mCPUDrivenBones.empty())
        MoveBones();
}

/// Answers whether any renderer is visible.
bool CustomAnimator::WriteClock() {
    static const PropertyId AnimGlobalTime("_AnimGlobalTime");
    bool isVisible = false;
    for (const Handle<MeshRenderer>& renderer : mRenderers) {
        // No early exit, since each visible renderer needs the value. A hidden one catches up with
        // a single write, the clock being absolute.
        if (renderer && renderer->IsVisible()) {
            renderer->properties.SetFloat(AnimGlobalTime, mStateMachine.AnimTime());
            isVisible = true;
        }
    }
    return isVisible;
}

void CustomAnimator::MoveBones() {
    const CustomAnimationState& state = *mStateMachine.currentState();
    const AnimationInfo& clip = state.animInfo();
    const int lastFrame = clip.totalFrames - 1;
    // From the last frame on, the bones keep the pose they have; a clip that has ended without
    // looping stays here.
    if (state.currentFrame() >= static_cast<float>(lastFrame))
        return;

    const bool blends = mWrapper && mWrapper->CPUAnimLerp;
    // Halfway through 30 frames the blended position is 14.5, between frames 14 and 15, and the
    // other is 15 flat.
    const float position = blends ? state.currentFrameFlaot() : state.currentFrame();
    // A clock before the clip's start gives a negative position: -0.3 becomes frame 0 with weight
    // 0.
    const int frame = std::clamp(Base::SaturatingCast<int>(position), 0, lastFrame);
    const float weight = std::max(0.0f, position - std::trunc(position));

    const std::size_t count = mCPUDrivenBones.size();
    // With 3 bones, start 60 and frame 4 the entries are 72 to 74, and the next frame's begin at
    // 75. The last frame has no successor in its block, so the clip's first takes that place.
    std::size_t a = clip.cpuDrivenAnimStartOffset + count * frame;
    std::size_t b = frame < lastFrame ? a + count : clip.cpuDrivenAnimStartOffset;
    const auto& positions = mData->cpuDrivenCustomBoneTranslations;
    const auto& rotations = mData->cpuDrivenCustomBoneRotations;
    const auto& scales = mData->cpuDrivenCustomBoneScalings;
    for (std::size_t i = 0; i < count; ++i, ++a, ++b) {
        if (Transform* bone = mCPUDrivenBones[i].Get()) {
            bone->SetLocalPosition(blends ? glm::mix(positions[a], positions[b], weight) : positions[a]);
            bone->SetLocalRotation(blends ? NormalizedLerp(rotations[a], rotations[b], weight)
                                          : rotations[a]);
            bone->SetLocalScale(blends ? glm::mix(scales[a], scales[b], weight) : scales[a]);
        }
    }
}

void CustomAnimator::Report(std::string_view message) {
    Log::Error(message);
}

void CustomAnimator::RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                                    IntEventCallback intEventCallback,
                                                    FloatEventCallback floatEventCallback) {
    mStateMachine.RegisterAnimationEventCallback(std::move(stringEventCallback), std::move(intEventCallback),
                                                 std::move(floatEventCallback));
}

void CustomAnimator::UnregisterAnimationEventCallback() {
    mStateMachine.UnregisterAnimationEventCallback();
}

bool CustomAnimator::isInitialized() const {
    return Answer(Property, static_cast<bool>(mWrapper));
}

int CustomAnimator::layerCount() const {
    return 1;
}

bool CustomAnimator::logWarnings() const {
    return false;
}

float CustomAnimator::speed() const {
    return mStateMachine.speed();
}

void CustomAnimator::set_speed(float value) {
    mStateMachine.set_speed(value);
}

void CustomAnimator::Play(std::string_view stateName, float normalizedStartOffset) {
    mStateMachine.Play(stateName, normalizedStartOffset, mRenderers);
}

void CustomAnimator::Play(int stateNameHash, float normalizedStartOffset) {
    mStateMachine.Play(stateNameHash, normalizedStartOffset, mRenderers);
}

// The offset is in seconds here, whatever its name says: 0.5 starts half a second in, where `Play`
// starts halfway through the clip.
void CustomAnimator::PlayInFixedTime(std::string_view stateName, float normalizedStartOffset) {
    mStateMachine.PlayInFixedTime(stateName, normalizedStartOffset, mRenderers);
}

// Switches at once, with no blend between the two states.
void CustomAnimator::CrossFade(std::string_view stateName, float normalizedTimeOffset) {
    Play(stateName, normalizedTimeOffset);
}

void CustomAnimator::CrossFade(int stateHashName, float normalizedTimeOffset) {
    Play(stateHashName, normalizedTimeOffset);
}

// Does nothing: time advances in `Update`, by the engine clock.
void CustomAnimator::UpdateAnimator(float /*deltaTime*/) {}

bool CustomAnimator::HasState(int /*layerIndex*/, int stateID) const {
    return mStateMachine.HasState(stateID);
}

Parameters CustomAnimator::parameters() {
    return mStateMachine.parameters();
}

int CustomAnimator::parameterCount() const {
    return static_cast<int>(mStateMachine.parameters().size());
}

AnimationParameterInfo* CustomAnimator::GetParameter(int index) {
    return mStateMachine.GetParameter(index);
}

bool CustomAnimator::GetBool(std::string_view name) const {
    return mStateMachine.GetBool(name);
}

bool CustomAnimator::GetBool(int id) const {
    return mStateMachine.GetBool(id);
}

void CustomAnimator::SetBool(std::string_view name, bool value) {
    mStateMachine.SetBool(name, value, mRenderers);
}

void CustomAnimator::SetBool(int id, bool value) {
    mStateMachine.SetBool(id, value, mRenderers);
}

int CustomAnimator::GetInteger(std::string_view name) const {
    return mStateMachine.GetInteger(name);
}

int CustomAnimator::GetInteger(int id) const {
    return mStateMachine.GetInteger(id);
}

void CustomAnimator::SetInteger(std::string_view name, int value) {
    mStateMachine.SetInteger(name, value, mRenderers);
}

void CustomAnimator::SetInteger(int id, int value) {
    mStateMachine.SetInteger(id, value, mRenderers);
}

float CustomAnimator::GetFloat(std::string_view name) const {
    return mStateMachine.GetFloat(name);
}

float CustomAnimator::GetFloat(int id) const {
    return mStateMachine.GetFloat(id);
}

// A change within rounding is dropped, not stored: from 1 to 1.0000005 the old value stays.
void CustomAnimator::SetFloat(std::string_view name, float value) {
    mStateMachine.SetFloat(name, value, mRenderers);
}

void CustomAnimator::SetFloat(int id, float value) {
    mStateMachine.SetFloat(id, value, mRenderers);
}

// There is no damping; the value is reached at once.
void CustomAnimator::SetFloat(std::string_view name, float value, float /*dampTime*/, float /*deltaTime*/) {
    SetFloat(name, value);
}

void CustomAnimator::SetFloat(int id, float value, float /*dampTime*/, float /*deltaTime*/) {
    SetFloat(id, value);
}

// The trigger stays set until a transition that tests it matches or it is reset. Setting it again
// meanwhile does not cause another check.
void CustomAnimator::SetTrigger(std::string_view name) {
    mStateMachine.SetTrigger(name, mRenderers);
}

void CustomAnimator::SetTrigger(int id) {
    mStateMachine.SetTrigger(id, mRenderers);
}

void CustomAnimator::ResetTrigger(std::string_view name) {
    mStateMachine.ResetTrigger(name);
}

void CustomAnimator::ResetTrigger(int id) {
    mStateMachine.ResetTrigger(id);
}

// These are clip names, which need not be the state names that `Play` expects.
std::vector<std::string> CustomAnimator::GetAnimationNames() const {
    return mStateMachine.GetAnimationNames();
}

bool CustomAnimator::IsPlayingAnimation(std::string_view animStateName) const {
    return mStateMachine.IsPlayingAnimation(animStateName);
}

bool CustomAnimator::IsPlayingAnimation(int animStateHash) const {
    return mStateMachine.IsPlayingAnimation(animStateHash);
}

// In a loop this is back at 0 for the closing half frame.
float CustomAnimator::GetCurrentNormalizedTime() const {
    return mStateMachine.currentState()->GetNormalizedCurrentTime();
}

std::string CustomAnimator::GetCurrentStateName() const {
    return mStateMachine.currentState()->animStateInfo().stateName;
}

std::string CustomAnimator::GetNextStateName() const {
    const CustomAnimationState* next = mStateMachine.nextState();
    return next ? next->animStateInfo().stateName : std::string();
}

} // namespace VertexAnimation
