/*
 * Answers whether a character may leave its present state. A transition matches once its exit time
 * is reached and each of its conditions holds for the live parameters, which are looked up by name
 * at each test. A match then writes to those same parameters, clearing the triggers it tested, so
 * asking twice can give two answers.
 */
#include "qor/vertexanimation/CustomAnimStateTransition.h"

#include "engine/animation/AnimationTypes.h"
#include "qor/vertexanimation/CustomAnimationState.h"

#include <limits>

namespace VertexAnimation {
namespace {

/// Depends on whether the processor flushes denormal numbers to zero.
float SmallestFloat() {
    using Limits = std::numeric_limits<float>;
    // The volatile read keeps the division for run time, where the processor's own mode decides;
    // folded at build time it could give a denormal that the processor would flush.
    const volatile float normal = Limits::min();
    return normal / 2 == 0 ? Limits::min() : Limits::denorm_min();
}

bool Compare(TransitionConditionMode mode, float value, float threshold) {
    switch (mode) {
        using enum TransitionConditionMode;
    case Greater: return value > threshold;
    case Less: return value < threshold;
    case Equals: return Approximately(value, threshold);
    case NotEqual: return !Approximately(value, threshold);
    default: return false;
    }
}

} // namespace

bool Approximately(float a, float b) {
    // For two zeros the relative tolerance is 0 and 0 < 0 fails, so this small floor is what makes
    // them equal.
    static const float least = 8 * SmallestFloat();
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), least);
}

AnimationParameterInfo* FindParameter(Parameters parameters, std::string_view name) {
    const auto found = std::ranges::find(parameters, name, &AnimationParameterInfo::name);
    return found != parameters.end() ? &*found : nullptr;
}

AnimationParameterInfo* FindParameter(Parameters parameters, int id) {
    const auto found = std::ranges::find(parameters, id, &AnimationParameterInfo::nameHash);
    return found != parameters.end() ? &*found : nullptr;
}

// The hash is taken from the member, since the argument has been moved from by then; `parameter`
// must stay declared before `parameterHash`.
CustomAnimStateTransitionCondition::CustomAnimStateTransitionCondition(TransitionConditionMode mode,
                                                                       std::string parameter, float threshold)
    : mode(mode),
      parameter(std::move(parameter)),
      parameterHash(Engine::NameHash(this->parameter)),
      threshold(threshold) {}

bool CustomAnimStateTransitionCondition::Holds(Parameters parameters) const {
    const AnimationParameterInfo* value = FindParameter(parameters, parameter);
    // The typed cases dereference the pointer, so a missing parameter must reach `default`: none
    // of the named types may be 0.
    switch (value ? value->type : 0) {
    case AnimationParameterInfo::Float: return Compare(mode, value->defaultFloat, threshold);
    case AnimationParameterInfo::Int: return Compare(mode, static_cast<float>(value->defaultInt), threshold);
    case AnimationParameterInfo::Bool:
    case AnimationParameterInfo::Trigger:
        return mode == (value->defaultBool ? TransitionConditionMode::If : TransitionConditionMode::IfNot);
    default: return false;
    }
}

// A duration that is not fixed is a share of the clip being left: 0.25 of a 2 s clip gives 0.5 s.
CustomAnimStateTransition::CustomAnimStateTransition(
    const CustomAnimationState& from, CustomAnimationState* to,
    std::vector<CustomAnimStateTransitionCondition> conditions, bool hasExitTime, float exitTime,
    float /*transitionOffset*/, float transitionDuration, bool fixedTransitionDuration)
    : mTo(to),
      mConditions(std::move(conditions)),
      mHasExitTime(hasExitTime),
      mExitTime(exitTime),
      mTransitionDuration(transitionDuration *
                          (fixedTransitionDuration ? 1 : from.animInfo().lengthInSeconds)) {}

bool CustomAnimStateTransition::Match(float normalizedTime, Parameters parameters) const {
    const auto holds = [&](const auto& condition) { return condition.Holds(parameters); };
    if (mConditions.empty() || !MatchExitTimeOnly(normalizedTime) || !std::ranges::all_of(mConditions, holds))
        return false;
    // Triggers are cleared only after all conditions have held, so a failed transition leaves them
    // for the next one. Each held condition has found its parameter, hence no null test.
    for (const CustomAnimStateTransitionCondition& condition : mConditions)
        if (auto* tested = FindParameter(parameters, condition.parameter);
            tested->type == AnimationParameterInfo::Trigger)
            tested->defaultBool = false;
    return true;
}

} // namespace VertexAnimation
