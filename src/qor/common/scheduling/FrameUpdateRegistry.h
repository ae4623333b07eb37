#pragma once

#include "qor/common/scheduling/Listener.h"
#include "qor/common/scheduling/UpdateControllers.h"

namespace Qor {

/// Per-frame calls for code that is not a component. The game drives it from its own frame callbacks.
///
///     FrameUpdateRegistry::RegisterUpdate(this, [this](float deltaTime) { Advance(deltaTime); });
///     FrameUpdateRegistry::UnregisterUpdate(this);
///
/// Main thread only. A listener has one handler in each list, and a second registration is ignored. Handlers
/// run from the newest to the oldest until removals reorder them; they may register and unregister, and what
/// they throw is logged.
class FrameUpdateRegistry {
public:
    static constexpr float IntervalLabelUpdate = 6;
    static constexpr int NumLabel = 2;

    static void RegisterUpdate(const Listener& listener, UpdateHandler handler);
    static void RegisterLateUpdate(const Listener& listener, UpdateHandler handler);
    static void RegisterFixedUpdate(const Listener& listener, UpdateHandler handler);

    /// About once a second, with the game time since the last call. The calls are spread over the frames.
    static void RegisterPerSecondUpdate(const Listener& listener, UpdateHandler handler);

    /// Every frame, for two captions that take turns: the label changes every six seconds, and its weight
    /// fades in over the first two and out over the last two.
    static void RegisterLabelUpdate(const Listener& listener, LabelHandler handler);

    static void UnregisterUpdate(const Listener& listener);
    static void UnregisterLateUpdate(const Listener& listener);
    static void UnregisterFixedUpdate(const Listener& listener);
    static void UnregisterPerSecondUpdate(const Listener& listener);
    static void UnregisterLabelUpdate(const Listener& listener);

    // The passes over the three per-frame lists are inline, so that they are compiled into the code that
    // drives the frame, which usually holds most of the handlers: calling a handler that lies in another
    // shared library was measured to take half as long again as calling one in the same binary.

    /// The per-frame list, then the per-second one, then the labels.
    static void Update(float deltaTime) {
        Run(UpdateList(), deltaTime);
        UpdatePerSecondAndLabels(deltaTime);
    }

    static void LateUpdate(float deltaTime) { Run(LateUpdateList(), deltaTime); }
    static void FixedUpdate(float deltaTime) { Run(FixedUpdateList(), deltaTime); }

private:
    static DeltaTimeUpdateController& UpdateList();
    static DeltaTimeUpdateController& LateUpdateList();
    static DeltaTimeUpdateController& FixedUpdateList();

    template <class List>
    static void Run(List& list, float deltaTime) {
        list.DeltaTime = deltaTime;
        list.Perform();
    }

    static void UpdatePerSecondAndLabels(float deltaTime);
    static void UpdateLabel(float deltaTime);
};

} // namespace Qor
