#pragma once

namespace UI {

/// Starts the hot-update code when an editor plays a scene that does not go through the boot sequence.
class HotFixDllLoadForEditor {
public:
    /// Runs before the first scene. Does nothing outside an editor.
    static void Init();
};

} // namespace UI
