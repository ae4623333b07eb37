#pragma once

namespace Engine {

/// Also registers the UI and input modules that the console's view needs.
void RegisterConsoleModule();

} // namespace Engine
