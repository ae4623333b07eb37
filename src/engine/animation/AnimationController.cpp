/*
 * Checks a controller's clips, layers and states, so that an `Animator` can index and divide
 * without testing again.
 */
#include "engine/animation/AnimationController.h"

#include "base/Error.h"

namespace Engine {

void AnimationController::Validate() const {
    for (const Clip& clip : clips)
        if (!(clip.length > 0))
            throw Base::InvalidDataError("The clip '" + clip.name + "' has no length.");
    for (const Layer& layer : layers) {
        if (layer.states.empty())
            throw Base::InvalidDataError("The layer '" + layer.name + "' has no state.");
        // The cast makes a negative index huge, so one comparison covers both ends.
        for (const State& state : layer.states)
            if (static_cast<std::size_t>(state.clip) >= clips.size())
                throw Base::InvalidDataError("The state '" + state.name + "' has no clip.");
    }
}

} // namespace Engine
