/*
 * Declares the animator behind `AnimatorBase` for objects whose clips are baked into data that
 * shaders read. Playback, parameters and events go through a `CustomAnimationStateMachine`, while
 * calls without a baked counterpart are answered inline by two helpers, `Report` for calls without
 * a result and `Answer` for the rest. Construction has two stages: `Gather` collects wrapper, data
 * and renderers into `Parts`, and the private constructor takes them. The fields are ordered for
 * the cache and refer to each other, so their order and addresses matter.
 */
#pragma once

#include "base/LineAligned.h"
#include "qor/vertexanimation/AnimatorBase.h"
#include "qor/vertexanimation/CustomAnimationStateMachine.h"

namespace VertexAnimation {

// A declaration is enough, because this header only holds and passes handles to the wrapper.
class AnimatorWrapper;

/// Plays baked vertex animation: it tells the shaders of the tagged renderers which clip runs and what the
/// clock reads, and moves the few baked bones itself. Nothing blends, so a cross-fade is a `Play`.
///
/// Crowds of thousands are stepped every frame, so what a step reads of the player lies in two cache lines.
class CustomAnimator final : public AnimatorBase {
public:
    // Each starts a cache line, which the layout of the fields counts on.
    static void* operator new(std::size_t size) { return Base::AllocateLineAligned(size); }
    // Memory from the operator above has to go back through its own counterpart. A plain `new`
    // picks this pair, but `std::make_shared` constructs in storage from its own allocator and
    // would bypass the alignment.
    static void operator delete(void* memory) noexcept { Base::FreeLineAligned(memory); }

    /// Takes the data from the object's wrapper. Throws when that is missing or faulty.
    explicit CustomAnimator(Engine::Handle<Engine::SceneObject> owner);

    /// There is nothing left to build after the constructor.
    void OnEnable() override {}
    // Disabling changes no state of this object: the machine, its parameters and the renderer list
    // are as they were when it is enabled again.
    void OnDisable() override {}
    // This may run while `Update` is still on the stack, when an event callback destroys the
    // animator. The rest of that step then has to find the renderer list empty.
    void OnDestroy() override;
    void Update() override;

    // A callback given here can run in the middle of a step, and it may do anything to the
    // animator, even destroy it. Code that follows an event within the step must not count on the
    // renderers still being there.
    void RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                        IntEventCallback intEventCallback,
                                        FloatEventCallback floatEventCallback) override;
    void UnregisterAnimationEventCallback() override;

    bool isInitialized() const override;
    int layerCount() const override;
    // The elements can be written to, but a span owns nothing: it is good only as long as the
    // storage behind it.
    std::span<AnimationParameterInfo> parameters() override;
    bool logWarnings() const override;
    float speed() const override;
    void set_speed(float value) override;
    int parameterCount() const override;
    void Play(std::string_view stateName, float normalizedStartOffset) override;
    void Play(int stateNameHash, float normalizedStartOffset) override;
    void PlayInFixedTime(std::string_view stateName, float normalizedStartOffset) override;
    // Since nothing blends here, the second argument cannot be the length of a fade, as it is in
    // `EngineAnimator`. A caller that may hold either animator has to keep that in mind when it
    // picks a value.
    void CrossFade(std::string_view stateName, float normalizedTimeOffset) override;
    void CrossFade(int stateHashName, float normalizedTimeOffset) override;
    void UpdateAnimator(float deltaTime) override;
    bool HasState(int layerIndex, int stateID) const override;
    // Check the pointer before use: behind the same interface, `EngineAnimator` answers null for
    // an index outside its list.
    AnimationParameterInfo* GetParameter(int index) override;
    bool GetBool(std::string_view name) const override;
    bool GetBool(int id) const override;
    void SetBool(std::string_view name, bool value) override;
    void SetBool(int id, bool value) override;
    int GetInteger(std::string_view name) const override;
    int GetInteger(int id) const override;
    void SetInteger(std::string_view name, int value) override;
    void SetInteger(int id, int value) override;
    float GetFloat(std::string_view name) const override;
    float GetFloat(int id) const override;
    void SetFloat(std::string_view name, float value) override;
    void SetFloat(int id, float value) override;
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) override;
    void SetFloat(int id, float value, float dampTime, float deltaTime) override;
    void SetTrigger(std::string_view name) override;
    void SetTrigger(int id) override;
    void ResetTrigger(std::string_view name) override;
    void ResetTrigger(int id) override;
    std::vector<std::string> GetAnimationNames() const override;
    bool IsPlayingAnimation(std::string_view animStateName) const override;
    bool IsPlayingAnimation(int animStateHash) const override;
    float GetCurrentNormalizedTime() const override;
    std::string GetCurrentStateName() const override;
    std::string GetNextStateName() const override;

    // Baked animation has none of what follows. Each logs an error and gives a neutral answer.
    bool stabilizeFeet() const override { return Answer<bool>(Property); }
    // The value is dropped, so the getter goes on answering false after a call with true. The
    // other setters that only report work the same way.
    void set_stabilizeFeet(bool) override { Report(Property); }
    // The neutral rotation is whatever a value-initialised `Engine::Quat` holds; no identity is
    // spelled out here.
    Engine::Quat bodyRotation() const override { return Answer<Engine::Quat>(Property); }
    void set_bodyRotation(Engine::Quat) override { Report(Property); }
    Engine::Vec3 bodyPosition() const override { return Answer<Engine::Vec3>(Property); }
    void set_bodyPosition(Engine::Vec3) override { Report(Property); }
    float gravityWeight() const override { return Answer<float>(Property); }
    bool hasTransformHierarchy() const override { return Answer<bool>(Property); }
    // An empty initialiser picks the answer, which for an enum means the enumerator with the value
    // zero.
    Engine::AnimationTiming updateMode() const override { return Answer<Engine::AnimationTiming>(Property); }
    void set_updateMode(Engine::AnimationTiming) override { Report(Property); }
    bool applyRootMotion() const override { return Answer<bool>(Property); }
    void set_applyRootMotion(bool) override { Report(Property); }
    Engine::Quat rootRotation() const override { return Answer<Engine::Quat>(Property); }
    void set_rootRotation(Engine::Quat) override { Report(Property); }
    Engine::Vec3 rootPosition() const override { return Answer<Engine::Vec3>(Property); }
    void set_rootPosition(Engine::Vec3) override { Report(Property); }
    Engine::Vec3 angularVelocity() const override { return Answer<Engine::Vec3>(Property); }
    Engine::Vec3 velocity() const override { return Answer<Engine::Vec3>(Property); }
    Engine::Quat deltaRotation() const override { return Answer<Engine::Quat>(Property); }
    Engine::Vec3 deltaPosition() const override { return Answer<Engine::Vec3>(Property); }
    // One is the neutral value of a factor: a length of 1.8 stays 1.8, where the default of zero
    // would collapse it.
    float humanScale() const override { return Answer<float>(Property, 1); }
    bool hasRootMotion() const override { return Answer<bool>(Property); }
    bool isHuman() const override { return Answer<bool>(Property); }
    bool isOptimizable() const override { return Answer<bool>(Property); }
    float feetPivotActive() const override { return Answer<float>(Property); }
    void set_feetPivotActive(float) override { Report(Property); }
    // Only the setter is refused. The getter is among the supported members above and has an
    // answer of its own.
    void set_logWarnings(bool) override { Report(Property); }
    float rightFeetBottomHeight() const override { return Answer<float>(Property); }
    float leftFeetBottomHeight() const override { return Answer<float>(Property); }
    bool layersAffectMassCenter() const override { return Answer<bool>(Property); }
    void set_layersAffectMassCenter(bool) override { Report(Property); }
    // The caller gets a real graph instead of null and can dereference it unchecked. It is made
    // anew for each call, so changes to it reach nothing and two calls never give the same graph.
    std::shared_ptr<Engine::AnimationGraph> playableGraph() const override {
        return Answer<std::shared_ptr<Engine::AnimationGraph>>(Property,
                                                               std::make_shared<Engine::AnimationGraph>());
    }
    // The answer is a value-initialised handle and not the object's skeleton, so test it before
    // use.
    Engine::Handle<Engine::Skeleton> avatar() const override {
        return Answer<Engine::Handle<Engine::Skeleton>>(Property);
    }
    void set_avatar(Engine::Handle<Engine::Skeleton>) override { Report(Property); }
    bool hasBoundPlayables() const override { return Answer<bool>(Property); }
    // The clips come from baked data, not from a controller. Code that wants their names for
    // either kind of animator can ask `GetAnimationNames`.
    Engine::Handle<Engine::AnimationController> runtimeAnimatorController() const override {
        return Answer<Engine::Handle<Engine::AnimationController>>(Property);
    }
    void set_runtimeAnimatorController(Engine::Handle<Engine::AnimationController>) override {
        Report(Property);
    }
    Engine::RecorderState recorderMode() const override { return Answer<Engine::RecorderState>(Property); }
    float recorderStopTime() const override { return Answer<float>(Property); }
    void set_recorderStopTime(float) override { Report(Property); }
    float recorderStartTime() const override { return Answer<float>(Property); }
    void set_recorderStartTime(float) override { Report(Property); }
    float playbackTime() const override { return Answer<float>(Property); }
    void set_playbackTime(float) override { Report(Property); }
    Engine::AnimationCulling cullingMode() const override {
        return Answer<Engine::AnimationCulling>(Property);
    }
    void set_cullingMode(Engine::AnimationCulling) override { Report(Property); }
    Engine::Quat targetRotation() const override { return Answer<Engine::Quat>(Property); }
    Engine::Vec3 targetPosition() const override { return Answer<Engine::Vec3>(Property); }
    bool isMatchingTarget() const override { return Answer<bool>(Property); }
    Engine::Vec3 pivotPosition() const override { return Answer<Engine::Vec3>(Property); }
    // A full weight, so that a caller who multiplies by it keeps its own value.
    float pivotWeight() const override { return Answer<float>(Property, 1); }
    // This says nothing about callbacks for baked clips, which are set through
    // `RegisterAnimationEventCallback`.
    bool fireEvents() const override { return Answer<bool>(Property); }
    void set_fireEvents(bool) override { Report(Property); }
    bool keepAnimatorControllerStateOnDisable() const override { return Answer<bool>(Property); }
    void set_keepAnimatorControllerStateOnDisable(bool) override { Report(Property); }

    void Rebind() override { Report(Method); }
    void WriteDefaultValues() override { Report(Method); }
    // The name is not looked up, so an unknown parameter gets the same false as a known one.
    bool IsParameterControlledByCurve(std::string_view) const override { return Answer<bool>(Method); }
    bool IsParameterControlledByCurve(int) const override { return Answer<bool>(Method); }
    Engine::FadeStatus GetAnimatorTransitionInfo(int) const override {
        return Answer<Engine::FadeStatus>(Method);
    }
    // The status is a default one and does not describe the running clip. `IsPlayingAnimation` and
    // `GetCurrentNormalizedTime` are the members to ask for that.
    Engine::StateStatus GetCurrentAnimatorStateInfo(int) const override {
        return Answer<Engine::StateStatus>(Method);
    }
    std::vector<Engine::WeightedClip> GetCurrentAnimatorClipInfo(int) const override {
        return Answer<std::vector<Engine::WeightedClip>>(Method);
    }
    // The caller's list is left as it was and is not cleared, so clips from an earlier use stay in
    // it. The overload above returns an empty list instead.
    void GetCurrentAnimatorClipInfo(int, std::vector<Engine::WeightedClip>&) const override {
        Report(Method);
    }
    // Zero agrees with the empty list from `GetCurrentAnimatorClipInfo`, so a loop up to this
    // count does nothing.
    int GetCurrentAnimatorClipInfoCount(int) const override { return Answer<int>(Method); }
    Engine::StateStatus GetNextAnimatorStateInfo(int) const override {
        return Answer<Engine::StateStatus>(Method);
    }
    std::vector<Engine::WeightedClip> GetNextAnimatorClipInfo(int) const override {
        return Answer<std::vector<Engine::WeightedClip>>(Method);
    }
    // As with the current clips, the list that is passed in stays untouched.
    void GetNextAnimatorClipInfo(int, std::vector<Engine::WeightedClip>&) const override { Report(Method); }
    int GetNextAnimatorClipInfoCount(int) const override { return Answer<int>(Method); }
    Engine::StateBehaviours GetBehaviours(int, int) const override {
        return Answer<Engine::StateBehaviours>(Method);
    }
    Engine::StateBehaviours GetAllBehaviours() const override {
        return Answer<Engine::StateBehaviours>(Method);
    }
    // The name is not looked up; the answer is zero whatever it is.
    int GetLayerIndex(std::string_view) const override { return Answer<int>(Method); }
    std::string GetLayerName(int) const override { return Answer<std::string>(Method); }
    float GetLayerWeight(int) const override { return Answer<float>(Method); }
    void SetLayerWeight(int, float) override { Report(Method); }
    // The id is not looked up, so even a bone in `mCPUDrivenBones` cannot be reached this way.
    Engine::Handle<Engine::Transform> GetBoneTransform(int) const override {
        return Answer<Engine::Handle<Engine::Transform>>(Method);
    }
    void SetBoneLocalRotation(int, Engine::Quat) override { Report(Method); }
    Engine::Vec3 GetIKPosition(Engine::Limb) const override { return Answer<Engine::Vec3>(Method); }
    void SetIKPosition(Engine::Limb, Engine::Vec3) override { Report(Method); }
    // A weight of zero means that the goal has no influence, which fits the default position and
    // rotation that the neighbouring getters give.
    float GetIKPositionWeight(Engine::Limb) const override { return Answer<float>(Method); }
    void SetIKPositionWeight(Engine::Limb, float) override { Report(Method); }
    Engine::Quat GetIKRotation(Engine::Limb) const override { return Answer<Engine::Quat>(Method); }
    void SetIKRotation(Engine::Limb, Engine::Quat) override { Report(Method); }
    float GetIKRotationWeight(Engine::Limb) const override { return Answer<float>(Method); }
    void SetIKRotationWeight(Engine::Limb, float) override { Report(Method); }
    Engine::Vec3 GetIKHintPosition(Engine::Joint) const override { return Answer<Engine::Vec3>(Method); }
    void SetIKHintPosition(Engine::Joint, Engine::Vec3) override { Report(Method); }
    float GetIKHintPositionWeight(Engine::Joint) const override { return Answer<float>(Method); }
    void SetIKHintPositionWeight(Engine::Joint, float) override { Report(Method); }
    void SetLookAtPosition(Engine::Vec3) override { Report(Method); }
    void SetLookAtWeight(float) override { Report(Method); }
    void SetLookAtWeight(float, float) override { Report(Method); }
    void SetLookAtWeight(float, float, float) override { Report(Method); }
    void SetLookAtWeight(float, float, float, float) override { Report(Method); }
    void SetLookAtWeight(float, float, float, float, float) override { Report(Method); }
    void ApplyBuiltinRootMotion() override { Report(Property); }
    // The object is not moved, and `isMatchingTarget` stays false, so a loop that waits for a
    // match to finish ends at once.
    void MatchTarget(Engine::Vec3, Engine::Quat, Engine::BodyPart, Engine::MatchWeights, float) override {
        Report(Method);
    }
    void MatchTarget(Engine::Vec3, Engine::Quat, Engine::BodyPart, Engine::MatchWeights, float,
                     float) override {
        Report(Method);
    }
    void InterruptMatchTarget() override { Report(Method); }
    void InterruptMatchTarget(bool) override { Report(Method); }
    void SetTarget(Engine::BodyPart, float) override { Report(Method); }
    void StartPlayback() override { Report(Method); }
    void StopPlayback() override { Report(Method); }
    // No frames are kept, and `recorderMode` gives the same default before and after the call.
    void StartRecording(int) override { Report(Method); }
    void StopRecording() override { Report(Method); }

private:
    // The two texts differ only in their first letter, and neither names the member that was
    // called.
    static constexpr std::string_view Property = "Not implemented";
    static constexpr std::string_view Method = "not implemented";

    // Being static, it needs no object state and can be called from const and non-const members
    // alike. It has to return normally, since `Answer` still has a value to give after it.
    static void Report(std::string_view message);

    // `T` must be named at the call, because nothing can be deduced when `neutral` is left out.
    // The default is a value-initialised `T`: zero, false or an empty container. With
    // `Answer<float>(Property, 1)` the int 1 becomes 1.0f on the way in.
    template <class T>
    static T Answer(std::string_view message, T neutral = {}) {
        Report(message);
        return neutral;
    }

    // Bundles all that the lookup on the object yields, so that it can be complete, or have
    // thrown, before the first field is initialised.
    struct Parts {
        Engine::Handle<AnimatorWrapper> wrapper;
        // Shared and const: several animators can read one copy of the data, and none can change
        // it through this pointer.
        std::shared_ptr<const BakedAnimationData> data;
        // Positions count, because the updater pairs renderer `i` with material info `i` of a
        // state. In a list of body, missing, sword, the gap must stay, or the sword would get the
        // values at index 1 instead of 2.
        std::vector<Engine::Handle<Engine::MeshRenderer>> renderers;
    };

    // Static, because it has to run before there is an animator to call it on.
    static Parts Gather(const Engine::Handle<Engine::SceneObject>& owner);
    // `parts` comes by value, so its handles, list and shared pointer can be moved into the
    // fields.
    CustomAnimator(Engine::Handle<Engine::SceneObject> owner, Parts parts);

    bool WriteClock();
    void MoveBones();

    // In the order of a step's reads: the first line holds the base, the renderers and the bones, the third
    // the clock, the states and a lone renderer, which is the usual case and needs no list of its own.
    Renderers mRenderers;
    // Shaders move vertices and not scene objects, so a bone that must follow the clip as a
    // transform is listed here.
    std::vector<Engine::Handle<Engine::Transform>> mCPUDrivenBones;
    // Fields are initialised in the order of declaration, so the two renderer fields below do not
    // exist yet while the machine is built. A span over them must not be read at that point.
    CustomAnimationStateMachine mStateMachine;
    // `mRenderers` is a view and owns nothing; for a single renderer it can point here, inside the
    // animator itself. A copied or moved animator would therefore hold a span into the other
    // object.
    Engine::Handle<Engine::MeshRenderer> mLoneRenderer;
    // Once `mRenderers` views this list, it must not grow: a reallocation would leave the span
    // dangling.
    std::vector<Engine::Handle<Engine::MeshRenderer>> mMoreRenderers;
    Engine::Handle<AnimatorWrapper> mWrapper;
    std::shared_ptr<const BakedAnimationData> mData; // Outlives the asset's unloading.
};

} // namespace VertexAnimation
