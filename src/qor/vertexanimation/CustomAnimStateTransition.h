#pragma once

#include "qor/vertexanimation/BakedAnimationData.h"

#include <span>

namespace VertexAnimation {

class CustomAnimationState;

using Parameters = std::span<AnimationParameterInfo>;

/// Equal but for rounding: to a millionth of the larger value.
bool Approximately(float a, float b);

/// The first with this name or id, or null.
AnimationParameterInfo* FindParameter(Parameters parameters, std::string_view name);
AnimationParameterInfo* FindParameter(Parameters parameters, int id);

struct CustomAnimStateTransitionCondition {
    CustomAnimStateTransitionCondition(TransitionConditionMode mode, std::string parameter, float threshold);

    /// False for an unknown parameter, and for a mode that does not suit its type.
    bool Holds(Parameters parameters) const;

    TransitionConditionMode mode;
    std::string parameter;
    std::int32_t parameterHash;
    float threshold;
};

/// A way out of a state. The state machine owns both ends; `to` may be null.
class CustomAnimStateTransition {
public:
    CustomAnimStateTransition(const CustomAnimationState& from, CustomAnimationState* to,
                              std::vector<CustomAnimStateTransitionCondition> conditions, bool hasExitTime,
                              float exitTime, float transitionOffset, float transitionDuration,
                              bool fixedTransitionDuration);

    /// A match uses up the triggers that it tested. Without conditions there is no match.
    bool Match(float normalizedTime, Parameters parameters) const;
    bool MatchExitTimeOnly(float normalizedTime) const {
        return !mHasExitTime || normalizedTime >= mExitTime;
    }

    CustomAnimationState* toState() const { return mTo; }
    const std::vector<CustomAnimStateTransitionCondition>& conditions() const { return mConditions; }
    /// In seconds.
    float transitionDuration() const { return mTransitionDuration; }

private:
    CustomAnimationState* mTo;
    std::vector<CustomAnimStateTransitionCondition> mConditions;
    bool mHasExitTime;
    float mExitTime;
    float mTransitionDuration;
};

} // namespace VertexAnimation
