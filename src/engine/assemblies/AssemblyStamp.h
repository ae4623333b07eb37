#pragma once

#include <cstdint>

namespace Engine {

/// Raise this with every release whose headers no longer match assemblies built for the one before.
inline constexpr std::uint32_t HostAbiVersion = 1;

/// What an assembly says of itself, in a section of its own, so that it can be read before any code runs.
struct AssemblyStamp {
    std::uint32_t abiVersion;
    char name[124];
};

} // namespace Engine
