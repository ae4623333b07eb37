#pragma once

#include "qor/vertexanimation/CustomAnimatorSimpleStateTransitionUpdater.h"
#include "qor/vertexanimation/EventCallbacks.h"

#include <utility>

namespace VertexAnimation {

/// The clock, states and parameters of one baked character. A switch replaces the playing state outright and
/// rewrites the renderers' shader values, so whatever can cause one takes the renderers.
///
/// Main thread only. A `key` is a parameter's name or id. One that is unknown, or of another type, is ignored
/// and reads as zero.
class CustomAnimationStateMachine {
public:
    /// Copies the parameters; the other records must outlive it. Throws `InvalidDataError` for faulty ones.
    CustomAnimationStateMachine(std::span<const AnimationInfo> animations,
                                std::span<const AnimationStateInfo> states,
                                std::span<const AnimationParameterInfo> parameters, Renderers renderers,
                                std::span<const MaterialInfo> materialInfos);
    CustomAnimationStateMachine(const CustomAnimationStateMachine&) = delete;
    CustomAnimationStateMachine& operator=(const CustomAnimationStateMachine&) = delete;

    /// Advances by the frame's time. The list is read anew after each event callback.
    void Update(const Renderers& renderers);

    void Play(std::string_view name, float normalizedNextStateFixedStartOffset, Renderers renderers);
    void Play(int stateHashName, float normalizedNextStateFixedStartOffset, Renderers renderers);
    void PlayInFixedTime(std::string_view name, float nextStateFixedStartOffset, Renderers renderers);

    // A changed value has the transitions checked at once.
    void SetBool(const auto& key, bool value, Renderers renderers) {
        Set(Find(key, Info::Bool), &Info::defaultBool, value, renderers);
    }
    void SetInteger(const auto& key, int value, Renderers renderers) {
        Set(Find(key, Info::Int), &Info::defaultInt, value, renderers);
    }
    void SetFloat(const auto& key, float value, Renderers renderers) {
        if (Info* parameter = Find(key, Info::Float);
            parameter && !Approximately(parameter->defaultFloat, value))
            Set(parameter, &Info::defaultFloat, value, renderers);
    }
    void SetTrigger(const auto& key, Renderers renderers) {
        Set(Find(key, Info::Trigger), &Info::defaultBool, true, renderers);
    }
    void ResetTrigger(const auto& key) {
        if (Info* parameter = Find(key, Info::Trigger))
            parameter->defaultBool = false;
    }

    bool GetBool(const auto& key) const { return Get(Find(key, Info::Bool), &Info::defaultBool); }
    int GetInteger(const auto& key) const { return Get(Find(key, Info::Int), &Info::defaultInt); }
    float GetFloat(const auto& key) const { return Get(Find(key, Info::Float), &Info::defaultFloat); }

    /// The live records.
    Parameters parameters() const { return mActiveParameters; }
    /// Null outside the list.
    AnimationParameterInfo* GetParameter(int index);

    bool HasState(int id) const;
    CustomAnimationState* GetState(std::string_view stateName);
    /// The name of each state's clip.
    std::vector<std::string> GetAnimationNames() const;
    /// Also true for a pending state.
    bool IsPlayingAnimation(std::string_view animStateName) const;
    bool IsPlayingAnimation(int animStateHashName) const;

    CustomAnimationState* currentState() const { return mStateTransitionUpdater.currentState(); }
    CustomAnimationState* nextState() const { return mStateTransitionUpdater.nextState(); }
    float speed() const { return mSpeed; }
    void set_speed(float speed) { mSpeed = speed; }
    float AnimTime() const { return mAnimTime; }

    void RegisterAnimationEventCallback(StringEventCallback stringEventCallback,
                                        IntEventCallback intEventCallback,
                                        FloatEventCallback floatEventCallback);
    void UnregisterAnimationEventCallback() { mCallbacks = nullptr; }
    void TriggerEventCallback(const AnimationEventInfo& eventInfo) const;

private:
    using Info = AnimationParameterInfo;
    struct Callbacks;

    Info* Find(const auto& key, std::int32_t type) const {
        Info* parameter = FindParameter(mActiveParameters, key);
        return parameter && parameter->type == type ? parameter : nullptr;
    }

    template <class T>
    static T Get(const Info* parameter, T Info::* field) {
        return parameter ? parameter->*field : T{};
    }

    template <class T>
    void Set(Info* parameter, T Info::* field, T value, Renderers renderers) {
        if (parameter && std::exchange(parameter->*field, value) != value)
            CheckTransition(renderers);
    }

    void CheckTransition(Renderers renderers);
    CustomAnimationState& LinkStates();

    mutable std::vector<Info> mActiveParameters; // Handed out writable, as the animator interface asks.
    CustomAnimationStates mStates;
    std::shared_ptr<const Callbacks> mCallbacks;
    // What every step reads comes last, for the owner to put beside its own.
    float mAnimTime = 0;
    float mSpeed = 1;
    CustomAnimatorSimpleStateTransitionUpdater mStateTransitionUpdater;
};

} // namespace VertexAnimation
