/*
 * Puts two kinds of animator behind one abstract interface, so that calling code need not know
 * which one it drives. The only state here is the handle to the owner; each virtual function but
 * the destructor is pure, so a derived class has to implement the whole list before it can be
 * created. The only logic beyond that is in the two templates at the end, which narrow
 * GetAllBehaviours to one type.
 */
#pragma once

#include "engine/animation/AnimationController.h"
#include "engine/scene/SceneObject.h"
#include "qor/vertexanimation/BakedAnimationData.h"
#include "qor/vertexanimation/EventCallbacks.h"

#include <span>

namespace VertexAnimation {

/// What the player of baked animation and the engine's animator have in common. Games reach one through
/// `AnimatorWrapper`, which owns it. Ids and hashes come from `Engine::NameHash`. Main thread only.
class AnimatorBase {
public:
    explicit AnimatorBase(Engine::Handle<Engine::SceneObject> owner) : mOwner(std::move(owner)) {}
    virtual ~AnimatorBase() = default;
    // Deleting the copies also leaves the class without moves, so an animator stays where it was
    // made and is passed on by pointer or reference.
    AnimatorBase(const AnimatorBase&) = delete;
    AnimatorBase& operator=(const AnimatorBase&) = delete;

    const Engine::Handle<Engine::SceneObject>& Owner() const { return mOwner; }

    // This class does not derive from a component, so its holder has to pass these events on,
    // Update included.
    virtual void OnEnable() = 0;
    virtual void OnDisable() = 0;
    virtual void OnDestroy() = 0;
    /// Once a frame.
    virtual void Update() = 0;

    // The three callbacks, one for each payload type, are handed over in one call, and the
    // counterpart takes no argument, so they come and go as a set.
    virtual void RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                                IntEventCallback intEventCallback,
                                                FloatEventCallback floatEventCallback) = 0;
    virtual void UnregisterAnimationEventCallback() = 0;

    // A property is a getter plus a function with the prefix set_. One without the second, such as
    // gravityWeight, can only be read through this interface.
    virtual bool stabilizeFeet() const = 0;
    virtual void set_stabilizeFeet(bool value) = 0;
    virtual Engine::Quat bodyRotation() const = 0;
    virtual void set_bodyRotation(Engine::Quat value) = 0;
    virtual Engine::Vec3 bodyPosition() const = 0;
    virtual void set_bodyPosition(Engine::Vec3 value) = 0;
    virtual float gravityWeight() const = 0;
    virtual bool hasTransformHierarchy() const = 0;
    virtual Engine::AnimationTiming updateMode() const = 0;
    virtual void set_updateMode(Engine::AnimationTiming value) = 0;
    virtual bool applyRootMotion() const = 0;
    virtual void set_applyRootMotion(bool value) = 0;
    virtual Engine::Quat rootRotation() const = 0;
    virtual void set_rootRotation(Engine::Quat value) = 0;
    virtual Engine::Vec3 rootPosition() const = 0;
    virtual void set_rootPosition(Engine::Vec3 value) = 0;
    virtual Engine::Vec3 angularVelocity() const = 0;
    virtual Engine::Vec3 velocity() const = 0;
    virtual Engine::Quat deltaRotation() const = 0;
    virtual Engine::Vec3 deltaPosition() const = 0;
    virtual bool isInitialized() const = 0;
    virtual float humanScale() const = 0;
    virtual bool hasRootMotion() const = 0;
    virtual bool isHuman() const = 0;
    virtual int layerCount() const = 0;
    virtual bool isOptimizable() const = 0;
    // A span owns nothing, so an implementation must return a view of storage that outlives the
    // call, not of a local list. The elements can be changed through it, and the function is not
    // const.
    virtual std::span<AnimationParameterInfo> parameters() = 0;
    virtual float feetPivotActive() const = 0;
    virtual void set_feetPivotActive(float value) = 0;
    virtual bool logWarnings() const = 0;
    virtual void set_logWarnings(bool value) = 0;
    virtual float rightFeetBottomHeight() const = 0;
    virtual float leftFeetBottomHeight() const = 0;
    virtual bool layersAffectMassCenter() const = 0;
    virtual void set_layersAffectMassCenter(bool value) = 0;
    virtual std::shared_ptr<Engine::AnimationGraph> playableGraph() const = 0;
    virtual Engine::Handle<Engine::Skeleton> avatar() const = 0;
    virtual void set_avatar(Engine::Handle<Engine::Skeleton> value) = 0;
    virtual bool hasBoundPlayables() const = 0;
    virtual Engine::Handle<Engine::AnimationController> runtimeAnimatorController() const = 0;
    virtual void set_runtimeAnimatorController(Engine::Handle<Engine::AnimationController> value) = 0;
    virtual Engine::RecorderState recorderMode() const = 0;
    virtual float recorderStopTime() const = 0;
    virtual void set_recorderStopTime(float value) = 0;
    virtual float recorderStartTime() const = 0;
    virtual void set_recorderStartTime(float value) = 0;
    virtual float playbackTime() const = 0;
    virtual void set_playbackTime(float value) = 0;
    virtual Engine::AnimationCulling cullingMode() const = 0;
    virtual void set_cullingMode(Engine::AnimationCulling value) = 0;
    virtual Engine::Quat targetRotation() const = 0;
    virtual Engine::Vec3 targetPosition() const = 0;
    virtual float speed() const = 0;
    virtual void set_speed(float value) = 0;
    virtual bool isMatchingTarget() const = 0;
    virtual Engine::Vec3 pivotPosition() const = 0;
    virtual float pivotWeight() const = 0;
    virtual int parameterCount() const = 0;
    virtual bool fireEvents() const = 0;
    virtual void set_fireEvents(bool value) = 0;
    virtual bool keepAnimatorControllerStateOnDisable() const = 0;
    virtual void set_keepAnimatorControllerStateOnDisable(bool value) = 0;

    // The string and int overloads are separate virtuals, so an implementation has to make them
    // agree. The int form expects the hash of a name, not an index. Neither takes a layer.
    virtual void Play(std::string_view stateName, float normalizedStartOffset) = 0;
    virtual void Play(int stateNameHash, float normalizedStartOffset) = 0;
    virtual void PlayInFixedTime(std::string_view stateName, float normalizedStartOffset) = 0;
    // The signature has no fade length: the caller gives the target state and an offset, and the
    // implementation settles the rest.
    virtual void CrossFade(std::string_view stateName, float normalizedTimeOffset) = 0;
    virtual void CrossFade(int stateHashName, float normalizedTimeOffset) = 0;
    virtual void UpdateAnimator(float deltaTime) = 0;
    virtual void Rebind() = 0;
    virtual void WriteDefaultValues() = 0;
    // Here the layer comes before the hash, while GetBehaviours takes the hash before the layer.
    // Both are int, so swapped arguments compile.
    virtual bool HasState(int layerIndex, int stateID) const = 0;
    // Takes an index, whereas the int overloads of the getters and setters below take the hash of
    // the name; the compiler cannot tell the two apart.
    virtual AnimationParameterInfo* GetParameter(int index) = 0;
    // A string_view need not end in a null character and may refer to a temporary, so an
    // implementation that keeps the name has to copy it.
    virtual bool GetBool(std::string_view name) const = 0;
    virtual bool GetBool(int id) const = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual void SetBool(int id, bool value) = 0;
    virtual int GetInteger(std::string_view name) const = 0;
    virtual int GetInteger(int id) const = 0;
    virtual void SetInteger(std::string_view name, int value) = 0;
    virtual void SetInteger(int id, int value) = 0;
    virtual float GetFloat(std::string_view name) const = 0;
    virtual float GetFloat(int id) const = 0;
    virtual void SetFloat(std::string_view name, float value) = 0;
    virtual void SetFloat(int id, float value) = 0;
    // Chosen by the number of arguments: two set the value, four add damping. There is no form
    // with three, so a dampTime without its deltaTime does not compile.
    virtual void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) = 0;
    virtual void SetFloat(int id, float value, float dampTime, float deltaTime) = 0;
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void SetTrigger(int id) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(int id) = 0;
    virtual bool IsParameterControlledByCurve(std::string_view name) const = 0;
    virtual bool IsParameterControlledByCurve(int id) const = 0;
    virtual Engine::FadeStatus GetAnimatorTransitionInfo(int layerIndex) const = 0;
    virtual Engine::StateStatus GetCurrentAnimatorStateInfo(int layerIndex) const = 0;
    virtual std::vector<Engine::WeightedClip> GetCurrentAnimatorClipInfo(int layerIndex) const = 0;
    virtual void GetCurrentAnimatorClipInfo(int layerIndex,
                                            std::vector<Engine::WeightedClip>& clips) const = 0;
    virtual int GetCurrentAnimatorClipInfoCount(int layerIndex) const = 0;
    virtual Engine::StateStatus GetNextAnimatorStateInfo(int layerIndex) const = 0;
    virtual std::vector<Engine::WeightedClip> GetNextAnimatorClipInfo(int layerIndex) const = 0;
    virtual void GetNextAnimatorClipInfo(int layerIndex, std::vector<Engine::WeightedClip>& clips) const = 0;
    virtual int GetNextAnimatorClipInfoCount(int layerIndex) const = 0;
    // An override of this in a derived class hides the GetBehaviours template from calls made
    // through the derived type. Call the template through AnimatorBase, or add a
    // using-declaration.
    virtual Engine::StateBehaviours GetBehaviours(int fullPathHash, int layerIndex) const = 0;
    virtual Engine::StateBehaviours GetAllBehaviours() const = 0;
    virtual int GetLayerIndex(std::string_view layerName) const = 0;
    virtual std::string GetLayerName(int layerIndex) const = 0;
    virtual float GetLayerWeight(int layerIndex) const = 0;
    virtual void SetLayerWeight(int layerIndex, float weight) = 0;
    virtual Engine::Handle<Engine::Transform> GetBoneTransform(int humanBoneId) const = 0;
    virtual void SetBoneLocalRotation(int humanBoneId, Engine::Quat rotation) = 0;
    virtual Engine::Vec3 GetIKPosition(Engine::Limb goal) const = 0;
    virtual void SetIKPosition(Engine::Limb goal, Engine::Vec3 goalPosition) = 0;
    virtual float GetIKPositionWeight(Engine::Limb goal) const = 0;
    virtual void SetIKPositionWeight(Engine::Limb goal, float value) = 0;
    virtual Engine::Quat GetIKRotation(Engine::Limb goal) const = 0;
    virtual void SetIKRotation(Engine::Limb goal, Engine::Quat goalRotation) = 0;
    virtual float GetIKRotationWeight(Engine::Limb goal) const = 0;
    virtual void SetIKRotationWeight(Engine::Limb goal, float value) = 0;
    virtual Engine::Vec3 GetIKHintPosition(Engine::Joint hint) const = 0;
    virtual void SetIKHintPosition(Engine::Joint hint, Engine::Vec3 hintPosition) = 0;
    virtual float GetIKHintPositionWeight(Engine::Joint hint) const = 0;
    virtual void SetIKHintPositionWeight(Engine::Joint hint, float value) = 0;
    virtual void SetLookAtPosition(Engine::Vec3 lookAtPosition) = 0;
    // Five overloads instead of default arguments: each shorter form is a virtual of its own, and
    // the implementation supplies the weights it leaves out.
    virtual void SetLookAtWeight(float weight) = 0;
    virtual void SetLookAtWeight(float weight, float bodyWeight) = 0;
    virtual void SetLookAtWeight(float weight, float bodyWeight, float headWeight) = 0;
    virtual void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight) = 0;
    virtual void SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                                 float clampWeight) = 0;
    virtual void ApplyBuiltinRootMotion() = 0;
    virtual void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation,
                             Engine::BodyPart targetBodyPart, Engine::MatchWeights weightMask,
                             float startNormalizedTime) = 0;
    // The longer form adds the end of the matching window; in the shorter one the implementation
    // has to choose that end.
    virtual void MatchTarget(Engine::Vec3 matchPosition, Engine::Quat matchRotation,
                             Engine::BodyPart targetBodyPart, Engine::MatchWeights weightMask,
                             float startNormalizedTime, float targetNormalizedTime) = 0;
    virtual void InterruptMatchTarget() = 0;
    virtual void InterruptMatchTarget(bool completeMatch) = 0;
    virtual void SetTarget(Engine::BodyPart targetIndex, float targetNormalizedTime) = 0;
    virtual void StartPlayback() = 0;
    virtual void StopPlayback() = 0;
    virtual void StartRecording(int frameCount) = 0;
    virtual void StopRecording() = 0;
    virtual std::vector<std::string> GetAnimationNames() const = 0;
    virtual bool IsPlayingAnimation(std::string_view animStateName) const = 0;
    virtual bool IsPlayingAnimation(int animStateHash) const = 0;
    virtual float GetCurrentNormalizedTime() const = 0;
    virtual std::string GetCurrentStateName() const = 0;
    virtual std::string GetNextStateName() const = 0;

    // A template cannot be virtual, so the filtering by type sits here, on top of a virtual that
    // returns everything.
    template <class T>
    std::vector<Engine::Handle<T>> GetBehaviours() const {
        std::vector<Engine::Handle<T>> matches;
        // A behaviour for which As gives an empty handle is skipped. With three behaviours of
        // which the first and third fit, the result holds those two in that order.
        for (const Engine::Handle<Engine::StateBehaviour>& behaviour : GetAllBehaviours())
            if (Engine::Handle<T> match = behaviour.As<T>())
                matches.push_back(std::move(match));
        return matches;
    }

    template <class T>
    Engine::Handle<T> GetBehaviour() const {
        // Builds the whole list to return its first entry, so keep the result if it is needed
        // often. With no match the handle is null.
        const std::vector<Engine::Handle<T>> matches = GetBehaviours<T>();
        return matches.empty() ? nullptr : matches.front();
    }

protected:
    Engine::Handle<Engine::SceneObject> mOwner;
};

} // namespace VertexAnimation
