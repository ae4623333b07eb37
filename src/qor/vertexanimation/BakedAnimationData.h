#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"

namespace VertexAnimation {

/// The shader's constants for one renderer and one clip.
struct MaterialInfo {
    std::string meshRendererName; ///< Only groups the records: renderers are matched by position.
    Engine::Vec3 boundMin;
    Engine::Vec3 boundRange;
    float sampleOffset = 0;
    float endFrameRatio = 0;
};

struct AnimationInfo {
    std::string clipGuid;
    std::string clipName;
    float lengthInSeconds = 0;
    bool loop = false;
    std::int32_t totalFrames = 0; ///< The first is at the clip's start, the last at its end.
    std::int32_t cpuDrivenAnimStartOffset = 0;
};

enum class TransitionConditionMode : std::int32_t {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7
};

struct AnimationTransitionConditionInfo {
    std::int32_t mode = 0; ///< A `TransitionConditionMode`.
    std::string parameter;
    float threshold = 0;
};

/// Nothing blends, so duration and offset are only carried.
struct AnimationTransitionInfo {
    std::string fromStateName;
    std::string toStateName;
    std::vector<AnimationTransitionConditionInfo> conditions;
    bool hasExitTime = false;
    bool fixedDuration = false;
    float exitTime = 0; ///< Normalised.
    float transitionDuration = 0;
    float transitionOffset = 0;
};

/// Only carried: all states run at their animator's speed.
struct AnimationSpeedInfo {
    float speed = 1;
    std::string speedParameter;
    bool speedParameterActive = false;
};

struct AnimationEventInfo {
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    std::int32_t intParameter = 0;
    float time = 0; ///< In seconds.
};

struct AnimationStateInfo {
    std::string stateName;
    std::int32_t animationIndex = 0;
    std::vector<AnimationTransitionInfo> transitions; ///< The first that matches wins.
    std::vector<AnimationEventInfo> events;
    AnimationSpeedInfo speedInfo;
    bool replay = false; ///< Whether asking for it while it plays restarts it.
};

/// In a state machine's own copy the "default" fields are the current values.
struct AnimationParameterInfo {
    enum : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

    std::string name;
    std::int32_t nameHash = 0; ///< `Engine::NameHash` of the name.
    std::int32_t type = 0;
    float defaultFloat = 0;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
};

/// What a baking tool writes for one character; docs/formats.md has its file. Players share it and refer
/// into it, so it must not change once one is built.
class BakedAnimationData final : public Engine::DataAsset {
public:
    std::string templateName;

    // Of n bones, bone b at frame f is element `cpuDrivenAnimStartOffset` + b + n * f.
    std::vector<Engine::Vec3> cpuDrivenCustomBoneTranslations;
    std::vector<Engine::Quat> cpuDrivenCustomBoneRotations;
    std::vector<Engine::Vec3> cpuDrivenCustomBoneScalings;
    std::vector<std::string> cpuDrivenCustomBoneNames;

    std::vector<MaterialInfo> materialInfos; ///< A renderer's k-th record is for clip k.
    std::vector<AnimationInfo> animationInfo;
    std::vector<AnimationStateInfo> animationStateInfo; ///< Playback starts in the first.
    std::vector<AnimationParameterInfo> parameterInfo;
};

} // namespace VertexAnimation
