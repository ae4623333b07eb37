#pragma once

#include "engine/core/Application.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Player {

struct Options {
    std::string package;
    std::string data;
    std::string screenshot;
    std::optional<std::int64_t> frames;
    Engine::Reachability reachability = Engine::Reachability::LocalNetwork;
    bool headless = false;
    bool unpaced = false;

    /// Ends the process after `--help` or a faulty command line.
    static Options Parse(int argc, char** argv);
};

} // namespace Player
