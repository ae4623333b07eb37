/*
 * Forwards a character's animation calls to an animator the component owns, so callers need not
 * know whether an `EngineAnimator` or a `CustomAnimator` is running. The forwarding members go
 * through `animator()`, which calls `CheckInit`; on first use that picks the kind from the flag,
 * builds it and stores it. They look the animator up anew on each call, so a replacement takes
 * effect with the next one. The engine's hooks use `CheckInit` directly and do nothing without an
 * animator, where a forwarded call throws. Event callbacks live in the animator and must be
 * registered again after a change of kind.
 */
#pragma once

#include "qor/vertexanimation/AnimatorBase.h"

namespace Base {
// Declared only, since `RegisterType` takes it by reference; code that calls it needs the full
// type.
class Assembly;
}

namespace VertexAnimation {

/// The component through which a game animates a character, whether it is baked or not.
///
///     const auto wrapper = knight->GetComponent<AnimatorWrapper>();
///     wrapper->SetTrigger("attack");
///
/// Main thread only. It makes its animator when it wakes or is first used, so flag and data must be set by
/// then: in the template, or while the object is inactive. A failed attempt throws and is not repeated.
class AnimatorWrapper final : public Engine::Component {
    // First, so that what the per-frame update reads shares a line with the end of the base: thousands of
    // wrappers are updated.
    bool m_isInitialized = false;
    // Sole owner, null until an animator is first stored. `CheckInit` sets the flag above before
    // it tries to make one, so if that throws, the next call skips the attempt and returns the
    // null left here: `OnUpdate` then returns quietly, while `animator()` throws each time. A
    // reference obtained from `animator()` must not be kept across a `Replace`; fetch it again.
    std::unique_ptr<AnimatorBase> m_AnimatorBase;

public:
    /// Whether baked bones are interpolated between their frames.
    bool CPUAnimLerp = false;
    // Read when an animator is made, not while one runs: true gives a `CustomAnimator`, false an
    // `EngineAnimator`. Once one exists, change the kind through `InitInEditor`, which acts only
    // if its argument differs from this field. With false stored, passing true builds a
    // `CustomAnimator`; had true been written here by hand first, the same call would build
    // nothing.
    bool useCustomAnimator = false;

    static void RegisterType(Base::Assembly& assembly);

    /// Changes to the other kind of animator. The old one is dropped without being told.
    void InitInEditor(bool useCustom, const Engine::Handle<Engine::SceneObject>& object);
    /// Needs an `Engine::Animator` on the object. A wrapper that has been used is left with that one.
    void InitInGame();

    /// A player that exists keeps its data.
    void SetAnimationData(Engine::Handle<BakedAnimationData> data) { mAnimationData = std::move(data); }
    // Refers to the wrapper's own handle, so a later `SetAnimationData` changes what the caller
    // sees. Copy the handle to keep the present data.
    const Engine::Handle<BakedAnimationData>& animationData() const { return mAnimationData; }

    /// Throws when it could not be made, as do the members that forward to it.
    AnimatorBase& animator();

    // Dropped without a word when an earlier attempt left no animator, unlike the forwarding
    // members, which throw. The three callbacks are moved into the current animator and the
    // wrapper keeps no copy, so `Replace` cannot hand them to the next one. A callback may change
    // the kind of animator while `OnUpdate` runs it.
    void RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                        IntEventCallback intEventCallback,
                                        FloatEventCallback floatEventCallback);
    // Does nothing if there is no animator after a failed attempt, so clean-up code need not test
    // for one. As a first use it makes the animator like any other call.
    void UnregisterAnimationEventCallback();

    // Not const, like the getters below, because merely reading a property may have to make the
    // animator first.
    bool stabilizeFeet() { return animator().stabilizeFeet(); }
    void set_stabilizeFeet(bool value) { animator().set_stabilizeFeet(value); }
    Engine::Quat bodyRotation() { return animator().bodyRotation(); }
    void set_bodyRotation(Engine::Quat value) { animator().set_bodyRotation(value); }
    Engine::Vec3 bodyPosition() { return animator().bodyPosition(); }
    void set_bodyPosition(Engine::Vec3 value) { animator().set_bodyPosition(value); }
    float gravityWeight() { return animator().gravityWeight(); }
    bool hasTransformHierarchy() { return animator().hasTransformHierarchy(); }
    Engine::AnimationTiming updateMode() { return animator().updateMode(); }
    void set_updateMode(Engine::AnimationTiming value) { animator().set_updateMode(value); }
    bool applyRootMotion() { return animator().applyRootMotion(); }
    void set_applyRootMotion(bool value) { animator().set_applyRootMotion(value); }
    Engine::Quat rootRotation() { return animator().rootRotation(); }
    void set_rootRotation(Engine::Quat value) { animator().set_rootRotation(value); }
    Engine::Vec3 rootPosition() { return animator().rootPosition(); }
    void set_rootPosition(Engine::Vec3 value) { animator().set_rootPosition(value); }
    Engine::Vec3 angularVelocity() { return animator().angularVelocity(); }
    Engine::Vec3 velocity() { return animator().velocity(); }
    Engine::Quat deltaRotation() { return animator().deltaRotation(); }
    Engine::Vec3 deltaPosition() { return animator().deltaPosition(); }
    // Reports the state of the animator, not `m_isInitialized`. It cannot tell whether the wrapper
    // has been used, as asking is itself a use: it makes a missing animator on the first call and
    // throws if that failed.
    bool isInitialized() { return animator().isInitialized(); }
    float humanScale() { return animator().humanScale(); }
    bool hasRootMotion() { return animator().hasRootMotion(); }
    bool isHuman() { return animator().isHuman(); }
    int layerCount() { return animator().layerCount(); }
    bool isOptimizable() { return animator().isOptimizable(); }
    // A span owns nothing. Fetch it again after the animator is replaced instead of storing it.
    std::span<AnimationParameterInfo> parameters() { return animator().parameters(); }
    float feetPivotActive() { return animator().feetPivotActive(); }
    void set_feetPivotActive(float value) { animator().set_feetPivotActive(value); }
    bool logWarnings() { return animator().logWarnings(); }
    void set_logWarnings(bool value) { animator().set_logWarnings(value); }
    float rightFeetBottomHeight() { return animator().rightFeetBottomHeight(); }
    float leftFeetBottomHeight() { return animator().leftFeetBottomHeight(); }
    bool layersAffectMassCenter() { return animator().layersAffectMassCenter(); }
    void set_layersAffectMassCenter(bool value) { animator().set_layersAffectMassCenter(value); }
    // The caller gets a share in the graph object, which therefore stays alive while the pointer
    // is held, even if the animator is replaced meanwhile.
    std::shared_ptr<Engine::AnimationGraph> playableGraph() { return animator().playableGraph(); }
    Engine::Handle<Engine::Skeleton> avatar() { return animator().avatar(); }
    void set_avatar(Engine::Handle<Engine::Skeleton> value) { animator().set_avatar(value); }
    bool hasBoundPlayables() { return animator().hasBoundPlayables(); }
    Engine::Handle<Engine::AnimationController> runtimeAnimatorController() {
        return animator().runtimeAnimatorController();
    }
    void set_runtimeAnimatorController(Engine::Handle<Engine::AnimationController> value) {
        animator().set_runtimeAnimatorController(value);
    }
    Engine::RecorderState recorderMode() { return animator().recorderMode(); }
    float recorderStopTime() { return animator().recorderStopTime(); }
    void set_recorderStopTime(float value) { animator().set_recorderStopTime(value); }
    float recorderStartTime() { return animator().recorderStartTime(); }
    void set_recorderStartTime(float value) { animator().set_recorderStartTime(value); }
    float playbackTime() { return animator().playbackTime(); }
    void set_playbackTime(float value) { animator().set_playbackTime(value); }
    Engine::AnimationCulling cullingMode() { return animator().cullingMode(); }
    void set_cullingMode(Engine::AnimationCulling value) { animator().set_cullingMode(value); }
    Engine::Quat targetRotation() { return animator().targetRotation(); }
    Engine::Vec3 targetPosition() { return animator().targetPosition(); }
    float speed() { return animator().speed(); }
    void set_speed(float value) { animator().set_speed(value); }
    bool isMatchingTarget() { return animator().isMatchingTarget(); }
    Engine::Vec3 pivotPosition() { return animator().pivotPosition(); }
    float pivotWeight() { return animator().pivotWeight(); }
    int parameterCount() { return animator().parameterCount(); }
    bool fireEvents() { return animator().fireEvents(); }
    void set_fireEvents(bool value) { animator().set_fireEvents(value); }
    bool keepAnimatorControllerStateOnDisable() { return animator().keepAnimatorControllerStateOnDisable(); }
    void set_keepAnimatorControllerStateOnDisable(bool value) {
        animator().set_keepAnimatorControllerStateOnDisable(value);
    }

    // A string literal picks this overload and an integer the next one. The wrapper neither hashes
    // nor checks the name; finding the state is left to the animator. A `char` pointer passed as a
    // name must not be null, because `std::string_view` has to measure its length.
    void Play(std::string_view stateName, float normalizedStartOffset) {
        animator().Play(stateName, normalizedStartOffset);
    }
    void Play(int stateNameHash, float normalizedStartOffset) {
        animator().Play(stateNameHash, normalizedStartOffset);
    }
    void PlayInFixedTime(std::string_view stateName, float normalizedStartOffset) {
        animator().PlayInFixedTime(stateName, normalizedStartOffset);
    }
    void CrossFade(std::string_view stateName, float normalizedTimeOffset) {
        animator().CrossFade(stateName, normalizedTimeOffset);
    }
    void CrossFade(int stateHashName, float normalizedTimeOffset) {
        animator().CrossFade(stateHashName, normalizedTimeOffset);
    }
    void UpdateAnimator(float deltaTime) { animator().UpdateAnimator(deltaTime); }
    void Rebind() { animator().Rebind(); }
    void WriteDefaultValues() { animator().WriteDefaultValues(); }
    bool HasState(int layerIndex, int stateID) { return animator().HasState(layerIndex, stateID); }
    // The pointer is not const, so writing through it changes the record itself and not a copy.
    // The wrapper does nothing to prolong its life, so do not hold it across a change of animator.
    AnimationParameterInfo* GetParameter(int index) { return animator().GetParameter(index); }
    bool GetBool(std::string_view name) { return animator().GetBool(name); }
    bool GetBool(int id) { return animator().GetBool(id); }
    void SetBool(std::string_view name, bool value) { animator().SetBool(name, value); }
    void SetBool(int id, bool value) { animator().SetBool(id, value); }
    int GetInteger(std::string_view name) { return animator().GetInteger(name); }
    int GetInteger(int id) { return animator().GetInteger(id); }
    void SetInteger(std::string_view name, int value) { animator().SetInteger(name, value); }
    void SetInteger(int id, int value) { animator().SetInteger(id, value); }
    float GetFloat(std::string_view name) { return animator().GetFloat(name); }
    float GetFloat(int id) { return animator().GetFloat(id); }
    void SetFloat(std::string_view name, float value) { animator().SetFloat(name, value); }
    void SetFloat(int id, float value) { animator().SetFloat(id, value); }
    // The wrapper keeps no damping state and supplies no time of its own: the caller passes the
    // time step with each call. The two-argument form is a separate overload in the animator, not
    // this one with zeros.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        animator().SetFloat(name, value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) {
        animator().SetFloat(id, value, dampTime, deltaTime);
    }
    void SetTrigger(std::string_view name) { animator().SetTrigger(name); }
    void SetTrigger(int id) { animator().SetTrigger(id); }
    void ResetTrigger(std::string_view name) { animator().ResetTrigger(name); }
    void ResetTrigger(int id) { animator().ResetTrigger(id); }
    bool IsParameterControlledByCurve(std::string_view name) {
        return animator().IsParameterControlledByCurve(name);
    }
    bool IsParameterControlledByCurve(int id) { return animator().IsParameterControlledByCurve(id); }
    // Layer indices here and below are passed on unchecked, so the animator decides what happens
    // with one outside `layerCount()`.
    Engine::FadeStatus GetAnimatorTransitionInfo(int layerIndex) {
        return animator().GetAnimatorTransitionInfo(layerIndex);
    }
    Engine::StateStatus GetCurrentAnimatorStateInfo(int layerIndex) {
        return animator().GetCurrentAnimatorStateInfo(layerIndex);
    }
    // Returns a vector of the caller's own, at the cost of building one per call.
    std::vector<Engine::WeightedClip> GetCurrentAnimatorClipInfo(int layerIndex) {
        return animator().GetCurrentAnimatorClipInfo(layerIndex);
    }
    // Works on the caller's vector, so code that asks every frame can reuse its storage.
    void GetCurrentAnimatorClipInfo(int layerIndex, std::vector<Engine::WeightedClip>& clips) {
        animator().GetCurrentAnimatorClipInfo(layerIndex, clips);
    }
    int GetCurrentAnimatorClipInfoCount(int layerIndex) {
        return animator().GetCurrentAnimatorClipInfoCount(layerIndex);
    }
    Engine::StateStatus GetNextAnimatorStateInfo(int layerIndex) {
        return animator().GetNextAnimatorStateInfo(layerIndex);
    }
    std::vector<Engine::WeightedClip> GetNextAnimatorClipInfo(int layerIndex) {
        return animator().GetNextAnimatorClipInfo(layerIndex);
    }
    void GetNextAnimatorClipInfo(int layerIndex, std::vector<Engine::WeightedClip>& clips) {
        animator().GetNextAnimatorClipInfo(layerIndex, clips);
    }
    int GetNextAnimatorClipInfoCount(int layerIndex) {
        return animator().GetNextAnimatorClipInfoCount(layerIndex);
    }
    Engine::StateBehaviours GetBehaviours(int fullPathHash, int layerIndex) {
        return animator().GetBehaviours(fullPathHash, layerIndex);
    }
    Engine::StateBehaviours GetAllBehaviours() { return animator().GetAllBehaviours(); }
    int GetLayerIndex(std::string_view layerName) { return animator().GetLayerIndex(layerName); }
    std::string GetLayerName(int layerIndex) { return animator().GetLayerName(layerIndex); }
    float GetLayerWeight(int layerIndex) { return animator().GetLayerWeight(layerIndex); }
    void SetLayerWeight(int layerIndex, float weight) { animator().SetLayerWeight(layerIndex, weight); }
    // Bones are plain integers, unlike the limbs and joints below, so the compiler will not catch
    // an index of another sort, such as a layer's.
    Engine::Handle<Engine::Transform> GetBoneTransform(int humanBoneId) {
        return animator().GetBoneTransform(humanBoneId);
    }
    void SetBoneLocalRotation(int humanBoneId, Engine::Quat rotation) {
        animator().SetBoneLocalRotation(humanBoneId, rotation);
    }
    Engine::Vec3 GetIKPosition(Engine::Limb goal) { return animator().GetIKPosition(goal); }
    void SetIKPosition(Engine::Limb goal, Engine::Vec3 goalPosition) {
        animator().SetIKPosition(goal, goalPosition);
    }
    float GetIKPositionWeight(Engine::Limb goal) { return animator().GetIKPositionWeight(goal); }
    void SetIKPositionWeight(Engine::Limb goal, float value) { animator().SetIKPositionWeight(goal, value); }
    Engine::Quat GetIKRotation(Engine::Limb goal) { return animator().GetIKRotation(goal); }
    void SetIKRotation(Engine::Limb goal, Engine::Quat goalRotation) {
        animator().SetIKRotation(goal, goalRotation);
    }
    float GetIKRotationWeight(Engine::Limb goal) { return animator().GetIKRotationWeight(goal); }
    void SetIKRotationWeight(Engine::Limb goal, float value) { animator().SetIKRotationWeight(goal, value); }
    Engine::Vec3 GetIKHintPosition(Engine::Joint hint) { return animator().GetIKHintPosition(hint); }
    void SetIKHintPosition(Engine::Joint hint, Engine::Vec3 hintPosition) {
        animator().SetIKHintPosition(hint, hintPosition);
    }
    float GetIKHintPositionWeight(Engine::Joint hint) { return animator().GetIKHintPositionWeight(hint); }
    void SetIKHintPositionWeight(Engine::Joint hint, float value) {
        animator().SetIKHintPositionWeight(hint, value);
    }
    void SetLookAtPosition(Engine::Vec3 lookAtPosition) { animator().SetLookAtPosition(lookAtPosition); }
    // The shorter forms are overloads and not default arguments, so the weights left out are
    // chosen by the animator and no defaults need to be kept in step here. `SetLookAtWeight(1,
    // 0.5f)` passes on just those two values.
    void SetLookAtWeight(float weight) { animator().SetLookAtWeight(weight); }
    void SetLookAtWeight(float weight, float bodyWeight) { animator().SetLookAtWeight(weight, bodyWeight); }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
        animator().SetLookAtWeight(weight, bodyWeight, headWeight);
    }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight) {
        animator().SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight);
    }
    void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                         float clampWeight) {
        animator().SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
    }
    void ApplyBuiltinRootMotion() { animator().ApplyBuiltinRootMotion(); }
    // Without an end time this calls the animator's five-argument form, which settles the end
    // itself.
    void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation, Engine::BodyPart targetBodyPart,
                     Engine::MatchWeights weightMask, float startNormalizedTime) {
        animator().MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime);
    }
    void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation, Engine::BodyPart targetBodyPart,
                     Engine::MatchWeights weightMask, float startNormalizedTime, float targetNormalizedTime) {
        animator().MatchTarget(matchPosition, matchRotation, targetBodyPart, weightMask, startNormalizedTime,
                               targetNormalizedTime);
    }
    void InterruptMatchTarget() { animator().InterruptMatchTarget(); }
    void InterruptMatchTarget(bool completeMatch) { animator().InterruptMatchTarget(completeMatch); }
    void SetTarget(Engine::BodyPart targetIndex, float targetNormalizedTime) {
        animator().SetTarget(targetIndex, targetNormalizedTime);
    }
    void StartPlayback() { animator().StartPlayback(); }
    void StopPlayback() { animator().StopPlayback(); }
    void StartRecording(int frameCount) { animator().StartRecording(frameCount); }
    void StopRecording() { animator().StopRecording(); }
    // The names are returned by value, so they remain usable after the animator is replaced.
    std::vector<std::string> GetAnimationNames() { return animator().GetAnimationNames(); }
    bool IsPlayingAnimation(std::string_view animStateName) {
        return animator().IsPlayingAnimation(animStateName);
    }
    bool IsPlayingAnimation(int animStateHash) { return animator().IsPlayingAnimation(animStateHash); }
    float GetCurrentNormalizedTime() { return animator().GetCurrentNormalizedTime(); }
    std::string GetCurrentStateName() { return animator().GetCurrentStateName(); }
    std::string GetNextStateName() { return animator().GetNextStateName(); }

    // A member template cannot be virtual, so any difference between the two kinds of animator has
    // to be handled inside `AnimatorBase`. The body stands in the header because callers
    // instantiate it with their own types.
    template <class T>
    Engine::Handle<T> GetBehaviour() {
        return animator().GetBehaviour<T>();
    }
    // Told apart from the `GetBehaviours` above by its explicit type and empty argument list; this
    // one returns typed handles in a vector.
    template <class T>
    std::vector<Engine::Handle<T>> GetBehaviours() {
        return animator().GetBehaviours<T>();
    }

private:
    // Has no effect if a call has already used the wrapper, for instance while the object was
    // inactive. Otherwise an exception from making the animator leaves through here.
    void OnWake() override { CheckInit(); }
    // Marks this wrapper as `updating` while the animator's `Update` runs, so that an event
    // callback may replace the animator whose code is still on the stack. A scope guard removes
    // the mark even if `Update` throws; left standing, it would make a later `Replace` hold on to
    // the old animator needlessly. The guard clears the mark before it frees the kept animator,
    // whose destructor thus runs outside the marked update.
    void OnUpdate() override;
    // Reaches only the animator held at that moment; one replaced earlier is not told.
    void OnDisable() override;
    // Tells the animator but does not free it; that happens with the wrapper's own destruction or
    // a later `Replace`.
    void OnDestroy() override;

    /// Returns the animator, or null.
    AnimatorBase* CheckInit();
    // Takes the object as an argument because `InitInEditor` passes the one it was given, while
    // `CheckInit` passes the owner. The new animator is fully built before `Replace` is entered,
    // so if its constructor throws, the current one stays in place.
    void MakeAnimator(const Engine::Handle<Engine::SceneObject>& object);
    // Outside this wrapper's update the old animator is destroyed at once, even while another
    // wrapper is updating. Inside it, the first one replaced is kept, since its `Update` has yet
    // to return. If a callback changes the kind twice, from A to B to C, A is kept until the
    // update ends, B is freed immediately because it was not the one running, and C remains.
    void Replace(std::unique_ptr<AnimatorBase> animator);

    // Setting it does not rebuild the animator. Members are destroyed in reverse order, so this
    // handle goes before `m_AnimatorBase`, and an animator's destructor must not read the data
    // through the wrapper.
    Engine::Handle<BakedAnimationData> mAnimationData;
};

} // namespace VertexAnimation
