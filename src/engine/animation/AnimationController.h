#pragma once

#include "engine/animation/AnimationTypes.h"
#include "engine/assets/DataAsset.h"

namespace Engine {

/// The states that an `Animator` goes through. Animators share it, so change it only before they get it.
class AnimationController final : public DataAsset {
public:
    enum class Kind : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
    enum class Test : std::int32_t { IsSet, IsClear, Greater, Less, Equal, NotEqual };

    struct Parameter {
        std::string name;
        Kind kind = Kind::Float;
        double initial = 0; ///< Holds a value of any kind exactly; a set flag is 1.
    };

    struct Clip {
        std::string name;
        float length = 1;
        bool loop = false;
    };

    struct Condition {
        std::string parameter;
        Test test = Test::IsSet;
        float threshold = 0;
    };

    struct Transition {
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = 0; ///< The normalised time before which it is not taken.
        float fadeSeconds = 0;
    };

    struct State {
        std::string name;
        std::int32_t clip = 0;
        std::vector<Transition> transitions;
        StateBehaviours behaviours;
    };

    struct Layer {
        std::string name;
        std::vector<State> states; ///< It starts in the first.
        float weight = 1;
    };

    std::vector<Parameter> parameters;
    std::vector<Clip> clips;
    std::vector<Layer> layers;

    /// Throws `InvalidDataError` for a layer without states, a state without a clip or a clip without length.
    void Validate() const;
};

} // namespace Engine
