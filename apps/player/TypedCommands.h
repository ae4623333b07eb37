#pragma once

namespace Player {

/// Runs the console commands typed on the player's standard input, a line each, as the in-game console runs
/// those typed on its command line: a terminal serves where there is no window, or the console is hidden.
/// A command's answer, or what went wrong, is printed when the game has silenced the engine's log, which
/// prints it otherwise.
///
/// What has arrived is read once a frame, without waiting. Reading ends with the input, or when it fails,
/// as it does for a player in the background of a terminal. Main thread only.
class TypedCommands {
public:
    static void Start();
};

} // namespace Player
