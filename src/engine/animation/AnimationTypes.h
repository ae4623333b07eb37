#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Engine {

/// The id of a state or parameter name. Stored files hold these numbers: it is the name's CRC-32.
std::int32_t NameHash(std::string_view name);

/// The step that advances an animator, and the time that it goes by.
enum class AnimationTiming : std::int32_t { Frame, FixedStep, Unscaled };
enum class AnimationCulling : std::int32_t { Never, PoseOnly, Everything };
enum class RecorderState : std::int32_t { Off, Playing, Recording };
enum class Limb : std::int32_t { LeftFoot, RightFoot, LeftHand, RightHand };
enum class Joint : std::int32_t { LeftKnee, RightKnee, LeftElbow, RightElbow };
enum class BodyPart : std::int32_t { Root, Body, LeftFoot, RightFoot, LeftHand, RightHand };

struct MatchWeights {
    Vec3 position;
    float rotation = 0;
};

/// How far a layer has come in a state. All zero when there is no such state.
struct StateStatus {
    std::int32_t shortNameHash = 0;
    std::int32_t fullPathHash = 0; ///< Of "layer.state".
    float normalizedTime = 0;      ///< In clip lengths; it grows past 1.
    float length = 0;
    bool loop = false;

    /// Takes "state" or "layer.state".
    bool IsName(std::string_view name) const;
};

/// How far a layer has come in a cross-fade. All zero outside one.
struct FadeStatus {
    float duration = 0; ///< In seconds.
    float normalizedTime = 0;
};

struct WeightedClip {
    std::string name;
    float weight = 0;
};

/// The base of the game's own objects that a controller attaches to its states.
class StateBehaviour : public DataAsset {};
using StateBehaviours = std::vector<Handle<StateBehaviour>>;

/// An animator only carries these two.
class Skeleton final : public AssetObject {};
struct AnimationGraph {};

} // namespace Engine
