/*
 * Lets callers drive the engine's own animator through the interface that baked animation also
 * uses, so they need not know which kind they hold. Most members are a single call on `mAnimator`,
 * with arguments and results passed through unchanged. Apart from that handle, the only thing kept
 * is a list of parameter descriptions, filled by the constructor. The lifecycle members are empty
 * because there is no clock or playback state here to maintain.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "qor/vertexanimation/AnimatorBase.h"

namespace VertexAnimation {

/// Passes the interface on to the engine's animator on the same object. It fires no events and cannot name
/// states, and `parameters` keeps the initial values that it saw when it was made.
class EngineAnimator final : public AnimatorBase {
public:
    /// Throws when the object has no `Engine::Animator`.
    explicit EngineAnimator(Engine::Handle<Engine::SceneObject> owner);

    void OnEnable() override {}
    void OnDisable() override {}
    // Nothing has to be released by hand; the two fields clean up after themselves in their
    // destructors.
    void OnDestroy() override {}
    // This does not advance the animation. To step it by hand, call `UpdateAnimator`, which hands
    // its delta to the engine's `Advance`.
    void Update() override {}
    // The callbacks are dropped as soon as the call returns. Code that waits for an event to
    // finish its work therefore needs another signal with this animator, such as
    // `GetCurrentNormalizedTime`.
    void RegisterAnimationEventCallback(StringEventCallback, IntEventCallback, FloatEventCallback) override {}
    // Nothing was kept, so this may be called without a registration and as often as one likes.
    void UnregisterAnimationEventCallback() override {}

    // The span views `mParameters` and is good for as long as this object lives. Writing to an
    // element changes the description only, not the engine's animator; current values are read and
    // set with `GetBool`, `SetBool` and their siblings.
    std::span<AnimationParameterInfo> parameters() override;
    // The name is hashed and handed to the overload below, which looks for the state on any layer.
    // A caller that plays the same state often can hash its name once and use that overload
    // directly.
    void Play(std::string_view stateName, float normalizedStartOffset) override;
    void Play(int stateNameHash, float normalizedStartOffset) override;
    // The offset is not passed on, so the engine's default decides where the state starts.
    void PlayInFixedTime(std::string_view stateName, float normalizedStartOffset) override;
    void CrossFade(std::string_view stateName, float normalizedTimeOffset) override;
    void CrossFade(int stateHashName, float normalizedTimeOffset) override;
    void UpdateAnimator(float deltaTime) override;
    // The pointer leads into `mParameters` and belongs to this object, so callers must not delete
    // it. An index outside the list, negative ones included, gives null.
    AnimationParameterInfo* GetParameter(int index) override;
    // These are the names of clips, whereas `IsPlayingAnimation` takes the names of states. The
    // two need not match, so a name from this list is not always a fitting argument there.
    std::vector<std::string> GetAnimationNames() const override;
    bool IsPlayingAnimation(std::string_view animStateName) const override;
    // The hash is compared with `shortNameHash`, so it has to be made from the state's short name
    // and not from a longer path.
    bool IsPlayingAnimation(int animStateHash) const override;
    // Reads layer 0, as `IsPlayingAnimation` does; what runs on a higher layer is not seen by
    // either.
    float GetCurrentNormalizedTime() const override;
    // Each call logs an error and returns an empty string, so a per-frame call would fill the log.
    std::string GetCurrentStateName() const override;
    std::string GetNextStateName() const override;

    // From here down to the fields, calls go straight to the engine without a test of `mAnimator`.
    // The component must therefore still exist when one of them is made.
    bool stabilizeFeet() const override { return mAnimator->stabilizeFeet(); }
    // No copy of the value is kept here. The getter thus also sees changes that other code makes
    // to the engine's animator directly.
    void set_stabilizeFeet(bool value) override { mAnimator->set_stabilizeFeet(value); }
    Engine::Quat bodyRotation() const override { return mAnimator->bodyRotation(); }
    void set_bodyRotation(Engine::Quat value) override { mAnimator->set_bodyRotation(value); }
    Engine::Vec3 bodyPosition() const override { return mAnimator->bodyPosition(); }
    void set_bodyPosition(Engine::Vec3 value) override { mAnimator->set_bodyPosition(value); }
    float gravityWeight() const override { return mAnimator->gravityWeight(); }
    bool hasTransformHierarchy() const override { return mAnimator->hasTransformHierarchy(); }
    Engine::AnimationTiming updateMode() const override { return mAnimator->updateMode(); }
    void set_updateMode(Engine::AnimationTiming value) override { mAnimator->set_updateMode(value); }
    bool applyRootMotion() const override { return mAnimator->applyRootMotion(); }
    void set_applyRootMotion(bool value) override { mAnimator->set_applyRootMotion(value); }
    Engine::Quat rootRotation() const override { return mAnimator->rootRotation(); }
    void set_rootRotation(Engine::Quat value) override { mAnimator->set_rootRotation(value); }
    Engine::Vec3 rootPosition() const override { return mAnimator->rootPosition(); }
    void set_rootPosition(Engine::Vec3 value) override { mAnimator->set_rootPosition(value); }
    Engine::Vec3 angularVelocity() const override { return mAnimator->angularVelocity(); }
    Engine::Vec3 velocity() const override { return mAnimator->velocity(); }
    Engine::Quat deltaRotation() const override { return mAnimator->deltaRotation(); }
    Engine::Vec3 deltaPosition() const override { return mAnimator->deltaPosition(); }
    // This asks the animator itself, so it cannot be used to find out whether the animator is
    // gone.
    bool isInitialized() const override { return mAnimator->isInitialized(); }
    float humanScale() const override { return mAnimator->humanScale(); }
    bool hasRootMotion() const override { return mAnimator->hasRootMotion(); }
    bool isHuman() const override { return mAnimator->isHuman(); }
    // Layer indices are handed on unchecked by the members below. With a count of 2, the layers
    // are 0 and 1.
    int layerCount() const override { return mAnimator->layerCount(); }
    bool isOptimizable() const override { return mAnimator->isOptimizable(); }
    float feetPivotActive() const override { return mAnimator->feetPivotActive(); }
    void set_feetPivotActive(float value) override { mAnimator->set_feetPivotActive(value); }
    // The switch belongs to the engine's animator. The errors that `GetCurrentStateName` and
    // `GetNextStateName` log do not depend on it.
    bool logWarnings() const override { return mAnimator->logWarnings(); }
    void set_logWarnings(bool value) override { mAnimator->set_logWarnings(value); }
    float rightFeetBottomHeight() const override { return mAnimator->rightFeetBottomHeight(); }
    float leftFeetBottomHeight() const override { return mAnimator->leftFeetBottomHeight(); }
    bool layersAffectMassCenter() const override { return mAnimator->layersAffectMassCenter(); }
    void set_layersAffectMassCenter(bool value) override { mAnimator->set_layersAffectMassCenter(value); }
    // The shared pointer is handed through, so a caller that keeps it shares ownership of the
    // graph and may hold it longer than this object lives.
    std::shared_ptr<Engine::AnimationGraph> playableGraph() const override {
        return mAnimator->playableGraph();
    }
    Engine::Handle<Engine::Skeleton> avatar() const override { return mAnimator->avatar(); }
    void set_avatar(Engine::Handle<Engine::Skeleton> value) override { mAnimator->set_avatar(value); }
    bool hasBoundPlayables() const override { return mAnimator->hasBoundPlayables(); }
    // The result can be empty, which is why the constructor and `GetAnimationNames` test it before
    // they read parameters or clips.
    Engine::Handle<Engine::AnimationController> runtimeAnimatorController() const override {
        return mAnimator->runtimeAnimatorController();
    }
    // `GetAnimationNames` asks for the controller each time and so follows the change. The list
    // behind `parameters` stays as the constructor made it.
    void set_runtimeAnimatorController(Engine::Handle<Engine::AnimationController> value) override {
        mAnimator->set_runtimeAnimatorController(value);
    }
    Engine::RecorderState recorderMode() const override { return mAnimator->recorderMode(); }
    float recorderStopTime() const override { return mAnimator->recorderStopTime(); }
    void set_recorderStopTime(float value) override { mAnimator->set_recorderStopTime(value); }
    float recorderStartTime() const override { return mAnimator->recorderStartTime(); }
    void set_recorderStartTime(float value) override { mAnimator->set_recorderStartTime(value); }
    float playbackTime() const override { return mAnimator->playbackTime(); }
    void set_playbackTime(float value) override { mAnimator->set_playbackTime(value); }
    Engine::AnimationCulling cullingMode() const override { return mAnimator->cullingMode(); }
    void set_cullingMode(Engine::AnimationCulling value) override { mAnimator->set_cullingMode(value); }
    Engine::Quat targetRotation() const override { return mAnimator->targetRotation(); }
    Engine::Vec3 targetPosition() const override { return mAnimator->targetPosition(); }
    float speed() const override { return mAnimator->speed(); }
    void set_speed(float value) override { mAnimator->set_speed(value); }
    bool isMatchingTarget() const override { return mAnimator->isMatchingTarget(); }
    Engine::Vec3 pivotPosition() const override { return mAnimator->pivotPosition(); }
    float pivotWeight() const override { return mAnimator->pivotWeight(); }
    // This is the engine's present count, while `parameters` holds the list from construction. If
    // that list has 3 entries and a controller with 5 is set later, `GetParameter(3)` is null
    // although the count may say 5. Loops over the descriptions should therefore use the size of
    // the span.
    int parameterCount() const override { return mAnimator->parameterCount(); }
    // Whatever this says, callbacks given to `RegisterAnimationEventCallback` are not called.
    bool fireEvents() const override { return mAnimator->fireEvents(); }
    void set_fireEvents(bool value) override { mAnimator->set_fireEvents(value); }
    // The engine has this property under the shorter name `keepStateOnDisable`.
    bool keepAnimatorControllerStateOnDisable() const override { return mAnimator->keepStateOnDisable(); }
    void set_keepAnimatorControllerStateOnDisable(bool value) override {
        mAnimator->set_keepStateOnDisable(value);
    }

    void Rebind() override { mAnimator->Rebind(); }
    void WriteDefaultValues() override { mAnimator->WriteDefaultValues(); }
    // The layer comes first and the state second, the reverse of `GetBehaviours`. Both are ints,
    // so the compiler accepts them in the wrong order.
    bool HasState(int layerIndex, int stateID) const override {
        return mAnimator->HasState(layerIndex, stateID);
    }
    // Parameter names reach the engine as they are, unlike state names, which `Play` and
    // `CrossFade` hash first.
    bool GetBool(std::string_view name) const override { return mAnimator->GetBool(name); }
    bool GetBool(int id) const override { return mAnimator->GetBool(id); }
    void SetBool(std::string_view name, bool value) override { mAnimator->SetBool(name, value); }
    void SetBool(int id, bool value) override { mAnimator->SetBool(id, value); }
    int GetInteger(std::string_view name) const override { return mAnimator->GetInteger(name); }
    int GetInteger(int id) const override { return mAnimator->GetInteger(id); }
    void SetInteger(std::string_view name, int value) override { mAnimator->SetInteger(name, value); }
    void SetInteger(int id, int value) override { mAnimator->SetInteger(id, value); }
    float GetFloat(std::string_view name) const override { return mAnimator->GetFloat(name); }
    float GetFloat(int id) const override { return mAnimator->GetFloat(id); }
    void SetFloat(std::string_view name, float value) override { mAnimator->SetFloat(name, value); }
    void SetFloat(int id, float value) override { mAnimator->SetFloat(id, value); }
    // Damping time and frame time are both floats, so a swap would compile unnoticed; `dampTime`
    // comes first.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) override {
        mAnimator->SetFloat(name, value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) override {
        mAnimator->SetFloat(id, value, dampTime, deltaTime);
    }
    void SetTrigger(std::string_view name) override { mAnimator->SetTrigger(name); }
    void SetTrigger(int id) override { mAnimator->SetTrigger(id); }
    void ResetTrigger(std::string_view name) override { mAnimator->ResetTrigger(name); }
    void ResetTrigger(int id) override { mAnimator->ResetTrigger(id); }
    bool IsParameterControlledByCurve(std::string_view name) const override {
        return mAnimator->IsParameterControlledByCurve(name);
    }
    bool IsParameterControlledByCurve(int id) const override {
        return mAnimator->IsParameterControlledByCurve(id);
    }
    Engine::FadeStatus GetAnimatorTransitionInfo(int layerIndex) const override {
        return mAnimator->GetAnimatorTransitionInfo(layerIndex);
    }
    // The status is returned by value. It describes the moment of the call and does not follow the
    // animator, so ask again after each step.
    Engine::StateStatus GetCurrentAnimatorStateInfo(int layerIndex) const override {
        return mAnimator->GetCurrentAnimatorStateInfo(layerIndex);
    }
    std::vector<Engine::WeightedClip> GetCurrentAnimatorClipInfo(int layerIndex) const override {
        return mAnimator->GetCurrentAnimatorClipInfo(layerIndex);
    }
    // The list goes to the engine by reference, which lets a caller reuse one vector from frame to
    // frame. The overload above hands back a separate vector for each call.
    void GetCurrentAnimatorClipInfo(int layerIndex, std::vector<Engine::WeightedClip>& clips) const override {
        mAnimator->GetCurrentAnimatorClipInfo(layerIndex, clips);
    }
    int GetCurrentAnimatorClipInfoCount(int layerIndex) const override {
        return mAnimator->GetCurrentAnimatorClipInfoCount(layerIndex);
    }
    // `IsPlayingAnimation` combines this with the current state, which is how it notices a state
    // that is still being faded in.
    Engine::StateStatus GetNextAnimatorStateInfo(int layerIndex) const override {
        return mAnimator->GetNextAnimatorStateInfo(layerIndex);
    }
    std::vector<Engine::WeightedClip> GetNextAnimatorClipInfo(int layerIndex) const override {
        return mAnimator->GetNextAnimatorClipInfo(layerIndex);
    }
    void GetNextAnimatorClipInfo(int layerIndex, std::vector<Engine::WeightedClip>& clips) const override {
        mAnimator->GetNextAnimatorClipInfo(layerIndex, clips);
    }
    int GetNextAnimatorClipInfoCount(int layerIndex) const override {
        return mAnimator->GetNextAnimatorClipInfoCount(layerIndex);
    }
    // The hash comes first here and the layer second.
    Engine::StateBehaviours GetBehaviours(int fullPathHash, int layerIndex) const override {
        return mAnimator->GetBehaviours(fullPathHash, layerIndex);
    }
    Engine::StateBehaviours GetAllBehaviours() const override { return mAnimator->GetAllBehaviours(); }
    // The result is the index that the other layer members take, so it can be looked up once and
    // kept instead of searching by name each time.
    int GetLayerIndex(std::string_view layerName) const override {
        return mAnimator->GetLayerIndex(layerName);
    }
    std::string GetLayerName(int layerIndex) const override { return mAnimator->GetLayerName(layerIndex); }
    float GetLayerWeight(int layerIndex) const override { return mAnimator->GetLayerWeight(layerIndex); }
    void SetLayerWeight(int layerIndex, float weight) override {
        mAnimator->SetLayerWeight(layerIndex, weight);
    }
    // Test the handle before use: behind the same interface, the baked animator answers with a
    // default one for whatever id it gets.
    Engine::Handle<Engine::Transform> GetBoneTransform(int humanBoneId) const override {
        return mAnimator->GetBoneTransform(humanBoneId);
    }
    void SetBoneLocalRotation(int humanBoneId, Engine::Quat rotation) override {
        mAnimator->SetBoneLocalRotation(humanBoneId, rotation);
    }
    Engine::Vec3 GetIKPosition(Engine::Limb goal) const override { return mAnimator->GetIKPosition(goal); }
    // Nothing is queued here. The IK setters reach the engine at the moment of the call, so
    // getting the timing right within the frame is up to the caller.
    void SetIKPosition(Engine::Limb goal, Engine::Vec3 goalPosition) override {
        mAnimator->SetIKPosition(goal, goalPosition);
    }
    float GetIKPositionWeight(Engine::Limb goal) const override {
        return mAnimator->GetIKPositionWeight(goal);
    }
    void SetIKPositionWeight(Engine::Limb goal, float value) override {
        mAnimator->SetIKPositionWeight(goal, value);
    }
    Engine::Quat GetIKRotation(Engine::Limb goal) const override { return mAnimator->GetIKRotation(goal); }
    void SetIKRotation(Engine::Limb goal, Engine::Quat goalRotation) override {
        mAnimator->SetIKRotation(goal, goalRotation);
    }
    float GetIKRotationWeight(Engine::Limb goal) const override {
        return mAnimator->GetIKRotationWeight(goal);
    }
    void SetIKRotationWeight(Engine::Limb goal, float value) override {
        mAnimator->SetIKRotationWeight(goal, value);
    }
    // Hints are addressed by `Engine::Joint`, while the goals above use `Engine::Limb`.
    Engine::Vec3 GetIKHintPosition(Engine::Joint hint) const override {
        return mAnimator->GetIKHintPosition(hint);
    }
    void SetIKHintPosition(Engine::Joint hint, Engine::Vec3 hintPosition) override {
        mAnimator->SetIKHintPosition(hint, hintPosition);
    }
    float GetIKHintPositionWeight(Engine::Joint hint) const override {
        return mAnimator->GetIKHintPositionWeight(hint);
    }
    void SetIKHintPositionWeight(Engine::Joint hint, float value) override {
        mAnimator->SetIKHintPositionWeight(hint, value);
    }
    void SetLookAtPosition(Engine::Vec3 lookAtPosition) override {
        mAnimator->SetLookAtPosition(lookAtPosition);
    }
    // The shorter overloads pass on just the weights they were given. What the omitted ones become
    // is decided by the engine and not here.
    void SetLookAtWeight(float weight) override { mAnimator->SetLookAtWeight(weight); }
    void SetLookAtWeight(float weight, float bodyWeight) override {
        mAnimator->SetLookAtWeight(weight, bodyWeight);
    }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight) override {
        mAnimator->SetLookAtWeight(weight, bodyWeight, headWeight);
    }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight) override {
        mAnimator->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight);
    }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                         float clampWeight) override {
        mAnimator->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
    }
    void ApplyBuiltinRootMotion() override { mAnimator->ApplyBuiltinRootMotion(); }
    // No end time is given in this form, so the engine chooses it. The overload below lets the
    // caller set it.
    void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation, Engine::BodyPart targetBodyPart,
                     Engine::MatchWeights weightMask, float startNormalizedTime) override {
        mAnimator->MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime);
    }
    // The last two floats are the start and then the end of the match, in that order.
    void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation, Engine::BodyPart targetBodyPart,
                     Engine::MatchWeights weightMask, float startNormalizedTime,
                     float targetNormalizedTime) override {
        mAnimator->MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime,
                               targetNormalizedTime);
    }
    void InterruptMatchTarget() override { mAnimator->InterruptMatchTarget(); }
    void InterruptMatchTarget(bool completeMatch) override { mAnimator->InterruptMatchTarget(completeMatch); }
    void SetTarget(Engine::BodyPart targetIndex, float targetNormalizedTime) override {
        mAnimator->SetTarget(targetIndex, targetNormalizedTime);
    }
    // This class has no playback state of its own that would have to be rewound along with the
    // engine's animator.
    void StartPlayback() override { mAnimator->StartPlayback(); }
    void StopPlayback() override { mAnimator->StopPlayback(); }
    void StartRecording(int frameCount) override { mAnimator->StartRecording(frameCount); }
    void StopRecording() override { mAnimator->StopRecording(); }

private:
    // Filled in the constructor and not resized afterwards. Spans from `parameters` and pointers
    // from `GetParameter` lead into it, and growing it could leave them dangling.
    std::vector<AnimationParameterInfo> mParameters;
    // Found on the owner and required by the constructor. It can still become empty later if the
    // component is destroyed, which is the case that `GetAnimationNames` and `IsPlayingAnimation`
    // test for.
    Engine::Handle<Engine::Animator> mAnimator;
};

} // namespace VertexAnimation
