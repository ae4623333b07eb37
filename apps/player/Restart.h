#pragma once

#include <string>
#include <vector>

namespace Player {

/// Replaces this process with a new player, with `argv` and then `extra` as its arguments. Throws when that
/// fails, and in place of the fourth restart within a minute.
[[noreturn]] void Restart(char** argv, const std::vector<std::string>& extra = {});

} // namespace Player
