#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

union SDL_Event;

namespace Engine {

/// Turns the window system's events into reports to `Controls`. The input module owns the only one.
class WindowInput {
public:
    void OnEvent(const SDL_Event& event);

private:
    using Finger = std::pair<std::int64_t /*device*/, std::int64_t /*finger*/>;

    void OnFinger(const SDL_Event& event);

    /// A finger's id is its place here: the first one that was free when it came down.
    std::vector<std::optional<Finger>> m_Fingers;
};

} // namespace Engine
