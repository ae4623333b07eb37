#pragma once

#include "base/Event.h"

#include <optional>

namespace Engine {

/// The steps of a frame, in their order. `FixedUpdate` and `Physics` repeat, as a pair, for each fixed step
/// that is due.
enum class FramePhase {
    Input,
    PostedActions,
    Start,
    FixedUpdate,
    Physics,
    Update,
    WaitingTasks,
    Routines,
    LateUpdate,
    Cameras,
    Gui,
    EndOfFrame,
    Present,
    Destruction,
};

/// Runs frames on the main thread. A host calls `Run`; a test calls `Step`.
class FrameLoop {
public:
    /// Where the engine's parts hang their work. A handler that throws is logged and the frame goes on.
    static Base::Event<>& On(FramePhase phase);

    /// Runs `action` on the main thread, in the next `PostedActions` phase. Safe on any thread.
    static void Post(std::function<void()> action);

    /// Runs one frame that covers `seconds` of unscaled time.
    static void Step(double seconds);

    struct RunOptions {
        std::optional<std::int64_t> frames; ///< Ends after this many.
        double framesPerSecond = 60;        ///< 0 runs as fast as it can.
    };

    /// Runs frames by the real clock until the app is asked to quit.
    static void Run(const RunOptions& options);
};

} // namespace Engine
