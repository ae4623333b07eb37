#pragma once

namespace Engine {

/// Also connects `Controls` to the window and the frame loop.
void RegisterInputModule();

} // namespace Engine
