/*
 * Holds the playback state of one controller and the accessors around it. The overloads that take
 * a name hash it and pass it to those that take an id, which search the parameter list. Layers and
 * parameters are copies of the controller's starting values, made by `Rebind`, while states and
 * clips are read from the bound controller through pointers. Members that only store a value have
 * no part in `Advance`.
 */
#pragma once

#include "engine/animation/AnimationController.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <iterator>

namespace Engine {

/// Runs a controller's states and parameters in time. It tells which clips play, how far and with what
/// weight; it poses nothing itself.
///
///     animator->set_runtimeAnimatorController(controller);
///     animator->CrossFade(NameHash("Run"), 0.25f);
///
/// Main thread only. An unknown parameter is ignored and reads as zero; an unknown layer gives empty answers.
class Animator final : public Component {
public:
    // Only the calls that enter a state read this as a search through the layers. Elsewhere it is
    // an index out of range and gets the empty answer.
    static constexpr int AnyLayer = -1;

    // The handle as it was given. Playback reads `m_Bound` instead.
    Handle<AnimationController> runtimeAnimatorController() const { return m_Controller; }
    /// Starts afresh. Throws, unchanged, for a faulty controller.
    void set_runtimeAnimatorController(Handle<AnimationController> controller);
    // Stays true through `Rebind` and disabling; only setting a null controller ends it.
    bool isInitialized() const { return m_Bound != nullptr; }
    // Signed, so that an index from a caller, which may be negative, compares correctly with it.
    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    int parameterCount() const { return static_cast<int>(m_Values.size()); }

    /// `state` is the hash of "state" or "layer.state". An unknown one is a warning.
    void Play(int state, int layerIndex = AnyLayer, float normalizedTime = 0);
    // `seconds` is the place in the clip to start from, not a duration, and the speed does not
    // scale it.
    void PlayInFixedTime(int state, int layerIndex = AnyLayer, float seconds = 0);
    /// The duration is in lengths of the new state's clip.
    void CrossFade(int state, float normalizedDuration, int layerIndex = AnyLayer);
    /// What a frame does, for callers that keep the time themselves.
    void Advance(float seconds);

    float speed() const { return m_Speed; }
    // Scales the seconds given to `Advance`, also by direct callers. A negative speed runs the
    // playheads backwards. At zero they and a fade stand still, but transitions are still looked
    // for.
    void set_speed(float value) { m_Speed = value; }
    bool keepStateOnDisable() const { return m_KeepStateOnDisable; }
    // When set, disabling never rebinds, so states, parameters and layer weights last until the
    // next enable.
    void set_keepStateOnDisable(bool value) { m_KeepStateOnDisable = value; }
    // Puts every layer back in its first state and every parameter and layer weight back to the
    // controller's value, and drops running fades. What callers have set is lost. Without a
    // controller both lists end up empty.
    void Rebind();
    // Asks about one layer and logs no warning, so it suits a test before `Play`.
    bool HasState(int layerIndex, int stateID) const;
    // The name is hashed on each call. Code that asks often can keep the `NameHash` and use the
    // id.
    bool GetBool(std::string_view name) const { return GetBool(NameHash(name)); }
    // Also true for a trigger that is set and not yet used.
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(NameHash(name), value); }
    // Does not reach a trigger; those have their own setter.
    void SetBool(int id, bool value);
    int GetInteger(std::string_view name) const { return GetInteger(NameHash(name)); }
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(NameHash(name), value); }
    void SetInteger(int id, int value);
    float GetFloat(std::string_view name) const { return GetFloat(NameHash(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(NameHash(name), value); }
    void SetFloat(int id, float value);
    // Moves only part of the way to `value`. Call it once a step with that step's time until the
    // parameter is close enough.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(NameHash(name), value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    void SetTrigger(std::string_view name) { SetTrigger(NameHash(name)); }
    // Stays set until a transition that tests it is taken, or until `ResetTrigger` or `Rebind`.
    // Setting it twice before then counts once.
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(NameHash(name)); }
    void ResetTrigger(int id);
    // During a fade the normalised time stays below 1, because the step that reaches 1 also ends
    // the fade and clears this.
    FadeStatus GetAnimatorTransitionInfo(int layerIndex) const;
    // During a fade this is still the state being left; the one coming in is the next state.
    StateStatus GetCurrentAnimatorStateInfo(int layerIndex) const;
    // At most one entry, as a state has a single clip. The layer's own weight is not multiplied
    // in.
    std::vector<WeightedClip> GetCurrentAnimatorClipInfo(int layerIndex) const;
    // Appends to `clips`. A caller that reuses the vector has to clear it first.
    void GetCurrentAnimatorClipInfo(int layerIndex, std::vector<WeightedClip>& clips) const {
        std::ranges::copy(GetCurrentAnimatorClipInfo(layerIndex), std::back_inserter(clips));
    }
    // Builds the list to count it, so asking for the list alone is cheaper than asking for both.
    int GetCurrentAnimatorClipInfoCount(int layerIndex) const {
        return static_cast<int>(GetCurrentAnimatorClipInfo(layerIndex).size());
    }
    // All zero outside a fade, which is how to tell that nothing is coming in.
    StateStatus GetNextAnimatorStateInfo(int layerIndex) const;
    // Empty outside a fade; in one, the weight grows from 0 towards 1.
    std::vector<WeightedClip> GetNextAnimatorClipInfo(int layerIndex) const;
    void GetNextAnimatorClipInfo(int layerIndex, std::vector<WeightedClip>& clips) const {
        std::ranges::copy(GetNextAnimatorClipInfo(layerIndex), std::back_inserter(clips));
    }
    int GetNextAnimatorClipInfoCount(int layerIndex) const {
        return static_cast<int>(GetNextAnimatorClipInfo(layerIndex).size());
    }
    // Takes the hash of the plain state name as well. If two states of the layer match, the first
    // counts.
    StateBehaviours GetBehaviours(int fullPathHash, int layerIndex) const;
    StateBehaviours GetAllBehaviours() const;
    // Gives -1 for an unknown name, which is also `AnyLayer`: passed straight on to `Play`, it
    // searches all layers.
    int GetLayerIndex(std::string_view layerName) const;
    std::string GetLayerName(int layerIndex) const;
    // Zero for an unknown layer too, so it cannot tell that from a layer weighted zero.
    float GetLayerWeight(int layerIndex) const;
    // Kept as given, without clamping, until `Rebind` restores the controller's weight.
    void SetLayerWeight(int layerIndex, float weight);

    // There is no humanoid rig, root motion or recorder: the members below keep values or give fixed ones.
    std::shared_ptr<AnimationGraph> playableGraph() const { return m_Graph; }
    // Follows the start and stop calls below; no frames are stored.
    RecorderState recorderMode() const { return m_Recorder; }
    bool isMatchingTarget() const { return m_IsMatchingTarget; }
    bool stabilizeFeet() const { return m_StabilizeFeet; }
    void set_stabilizeFeet(bool value) { m_StabilizeFeet = value; }
    Quat bodyRotation() const { return m_BodyRotation; }
    void set_bodyRotation(Quat value) { m_BodyRotation = value; }
    Vec3 bodyPosition() const { return m_BodyPosition; }
    void set_bodyPosition(Vec3 value) { m_BodyPosition = value; }
    float gravityWeight() const { return 0; }
    bool hasTransformHierarchy() const { return true; }
    AnimationTiming updateMode() const { return m_UpdateMode; }
    // Both update hooks test this, and exactly one of them advances in each mode, so time is not
    // counted twice.
    void set_updateMode(AnimationTiming value) { m_UpdateMode = value; }
    bool applyRootMotion() const { return m_ApplyRootMotion; }
    void set_applyRootMotion(bool value) { m_ApplyRootMotion = value; }
    Quat rootRotation() const { return m_RootRotation; }
    void set_rootRotation(Quat value) { m_RootRotation = value; }
    Vec3 rootPosition() const { return m_RootPosition; }
    void set_rootPosition(Vec3 value) { m_RootPosition = value; }
    Vec3 angularVelocity() const { return {}; }
    Vec3 velocity() const { return {}; }
    Quat deltaRotation() const { return {}; }
    Vec3 deltaPosition() const { return {}; }
    float humanScale() const { return 1; }
    bool hasRootMotion() const { return false; }
    bool isHuman() const { return false; }
    bool isOptimizable() const { return false; }
    float feetPivotActive() const { return m_FeetPivotActive; }
    void set_feetPivotActive(float value) { m_FeetPivotActive = value; }
    bool logWarnings() const { return m_LogWarnings; }
    void set_logWarnings(bool value) { m_LogWarnings = value; }
    float rightFeetBottomHeight() const { return 0; }
    float leftFeetBottomHeight() const { return 0; }
    bool layersAffectMassCenter() const { return m_LayersAffectMassCenter; }
    void set_layersAffectMassCenter(bool value) { m_LayersAffectMassCenter = value; }
    Handle<Skeleton> avatar() const { return m_Avatar; }
    void set_avatar(Handle<Skeleton> value) { m_Avatar = value; }
    bool hasBoundPlayables() const { return false; }
    float recorderStopTime() const { return m_RecorderStopTime; }
    void set_recorderStopTime(float value) { m_RecorderStopTime = value; }
    float recorderStartTime() const { return m_RecorderStartTime; }
    void set_recorderStartTime(float value) { m_RecorderStartTime = value; }
    float playbackTime() const { return m_PlaybackTime; }
    void set_playbackTime(float value) { m_PlaybackTime = value; }
    AnimationCulling cullingMode() const { return m_CullingMode; }
    void set_cullingMode(AnimationCulling value) { m_CullingMode = value; }
    Quat targetRotation() const { return {}; }
    Vec3 targetPosition() const { return {}; }
    Vec3 pivotPosition() const { return {}; }
    float pivotWeight() const { return 1; }
    bool fireEvents() const { return m_FireEvents; }
    void set_fireEvents(bool value) { m_FireEvents = value; }

    void WriteDefaultValues() {}
    bool IsParameterControlledByCurve(std::string_view /*name*/) const { return false; }
    bool IsParameterControlledByCurve(int /*id*/) const { return false; }
    // Null for every bone, so callers need a path without one.
    Handle<Transform> GetBoneTransform(int /*humanBoneId*/) const { return nullptr; }
    void SetBoneLocalRotation(int /*humanBoneId*/, Quat /*rotation*/) {}
    // A limb's number is its index in `m_Goals`, so the enumerators and the array size must change
    // together. `at` throws `std::out_of_range` for a number that is no limb. The other goal
    // accessors work the same way.
    Vec3 GetIKPosition(Limb goal) const { return m_Goals.at(static_cast<std::size_t>(goal)).position; }
    void SetIKPosition(Limb goal, Vec3 goalPosition) {
        m_Goals.at(static_cast<std::size_t>(goal)).position = goalPosition;
    }
    float GetIKPositionWeight(Limb goal) const {
        return m_Goals.at(static_cast<std::size_t>(goal)).positionWeight;
    }
    void SetIKPositionWeight(Limb goal, float value) {
        m_Goals.at(static_cast<std::size_t>(goal)).positionWeight = value;
    }
    Quat GetIKRotation(Limb goal) const { return m_Goals.at(static_cast<std::size_t>(goal)).rotation; }
    void SetIKRotation(Limb goal, Quat goalRotation) {
        m_Goals.at(static_cast<std::size_t>(goal)).rotation = goalRotation;
    }
    float GetIKRotationWeight(Limb goal) const {
        return m_Goals.at(static_cast<std::size_t>(goal)).rotationWeight;
    }
    void SetIKRotationWeight(Limb goal, float value) {
        m_Goals.at(static_cast<std::size_t>(goal)).rotationWeight = value;
    }
    // Joints index `m_Hints` by the same rule as limbs index the goals.
    Vec3 GetIKHintPosition(Joint hint) const { return m_Hints.at(static_cast<std::size_t>(hint)).position; }
    void SetIKHintPosition(Joint hint, Vec3 hintPosition) {
        m_Hints.at(static_cast<std::size_t>(hint)).position = hintPosition;
    }
    float GetIKHintPositionWeight(Joint hint) const {
        return m_Hints.at(static_cast<std::size_t>(hint)).positionWeight;
    }
    void SetIKHintPositionWeight(Joint hint, float value) {
        m_Hints.at(static_cast<std::size_t>(hint)).positionWeight = value;
    }
    void SetLookAtPosition(Vec3 /*lookAtPosition*/) {}
    void SetLookAtWeight(float /*weight*/) {}
    void SetLookAtWeight(float /*weight*/, float /*bodyWeight*/) {}
    void SetLookAtWeight(float /*weight*/, float /*bodyWeight*/, float /*headWeight*/) {}
    void SetLookAtWeight(float /*weight*/, float /*bodyWeight*/, float /*headWeight*/, float /*eyesWeight*/) {
    }
    void SetLookAtWeight(float /*weight*/, float /*bodyWeight*/, float /*headWeight*/, float /*eyesWeight*/,
                         float /*clampWeight*/) {}
    void ApplyBuiltinRootMotion() {}
    // Only raises the flag. No time is followed, so it stays up until `InterruptMatchTarget`.
    void MatchTarget(Vec3 /*matchPosition*/, Quat /*matchRotation*/, BodyPart /*targetBodyPart*/,
                     MatchWeights /*weightMask*/, float /*startNormalizedTime*/) {
        m_IsMatchingTarget = true;
    }
    void MatchTarget(Vec3 /*matchPosition*/, Quat /*matchRotation*/, BodyPart /*targetBodyPart*/,
                     MatchWeights /*weightMask*/, float /*startNormalizedTime*/,
                     float /*targetNormalizedTime*/) {
        m_IsMatchingTarget = true;
    }
    void InterruptMatchTarget() { m_IsMatchingTarget = false; }
    void InterruptMatchTarget(bool /*completeMatch*/) { m_IsMatchingTarget = false; }
    void SetTarget(BodyPart /*targetIndex*/, float /*targetNormalizedTime*/) {}
    // Playing and recording share one field: the last start wins, and either stop call switches
    // off whichever is on.
    void StartPlayback() { m_Recorder = RecorderState::Playing; }
    void StopPlayback() { m_Recorder = RecorderState::Off; }
    void StartRecording(int /*frameCount*/) { m_Recorder = RecorderState::Recording; }
    void StopRecording() { m_Recorder = RecorderState::Off; }

private:
    using Kind = AnimationController::Kind;
    using State = AnimationController::State;

    // A parameter's present value. The kind is copied along so that `Read` and `Write` can refuse
    // a mismatch without the controller.
    struct Value {
        std::int32_t id;
        Kind kind;
        // A `double` holds every 32-bit integer and every `float` exactly, so one field serves all
        // kinds; flags are 0 or 1.
        double number;
    };

    // A place in a state. Without a state nothing plays there, and the time means nothing.
    struct Playhead {
        const State* state = nullptr;
        float time = 0; // Normalised.
    };

    // `layer` and `current.state` are set in every element of `m_Layers`. `next.state` is set only
    // during a fade, and `fade.duration` is then above zero, which `Advance` needs for its
    // division.
    struct LayerState {
        const AnimationController::Layer* layer = nullptr;
        float weight = 0;
        Playhead current;
        Playhead next;
        FadeStatus fade;

        // Null when no state fits.
        const State* Find(int hash) const;
        // Cuts to the playhead when `fadeSeconds` is zero or less, and otherwise fades it in
        // beside `current`.
        void Enter(Playhead playhead, float fadeSeconds);
    };

    // Serves limbs and joints alike; for joints only the position and its weight are used.
    struct Goal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnDisable() override;

    // Gives an empty layer for a bad index, so the result can be read without a test but not
    // written.
    const LayerState& LayerAt(int index) const;
    // Both pointers are null when nothing is found, so testing one is enough.
    std::pair<LayerState*, const State*> Locate(int state, int layerIndex);
    // Does not check the index, which `Validate` did at binding. Changing the clips of a bound
    // controller breaks that. It needs `m_Bound`, which any state of a layer implies.
    const AnimationController::Clip& ClipOf(const State& state) const { return m_Bound->clips[state.clip]; }
    // Needs the layer for its name, which is part of the full path hash.
    StateStatus StatusOf(const LayerState& layer, Playhead playhead) const;
    void TakeTransition(LayerState& layer);
    bool Holds(const AnimationController::Condition& condition) const;
    double Read(int id, Kind kind) const;
    void Write(int id, Kind kind, double number);

    Handle<AnimationController> m_Controller;
    std::shared_ptr<const AnimationController> m_Bound; // Outlives the asset's unloading.
    // In the controller's order and searched from the front, so of two parameters with the same id
    // only the first is reached.
    std::vector<Value> m_Values;
    // A layer's index here is its index in the controller. The elements point into `m_Bound`, so
    // the two must be replaced together.
    std::vector<LayerState> m_Layers;

    std::array<Goal, 4> m_Goals;
    std::array<Goal, 4> m_Hints;
    std::shared_ptr<AnimationGraph> m_Graph = std::make_shared<AnimationGraph>();
    RecorderState m_Recorder = RecorderState::Off;
    bool m_IsMatchingTarget = false;
    bool m_StabilizeFeet = false;
    Quat m_BodyRotation;
    Vec3 m_BodyPosition;
    // Starts as `Frame`, the enumerator with the value zero.
    AnimationTiming m_UpdateMode{};
    bool m_ApplyRootMotion = false;
    Quat m_RootRotation;
    Vec3 m_RootPosition;
    float m_FeetPivotActive = 0;
    bool m_LogWarnings = true;
    bool m_LayersAffectMassCenter = false;
    Handle<Skeleton> m_Avatar;
    float m_RecorderStopTime = 0;
    float m_RecorderStartTime = 0;
    float m_PlaybackTime = 0;
    AnimationCulling m_CullingMode{};
    float m_Speed = 1;
    bool m_FireEvents = true;
    bool m_KeepStateOnDisable = false;
};

} // namespace Engine
