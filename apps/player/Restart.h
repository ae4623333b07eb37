#pragma once

namespace Player {

/// Replaces this process with a new player. Throws when that fails, and in place of the fourth restart within
/// a minute.
[[noreturn]] void Restart(char** argv);

} // namespace Player
