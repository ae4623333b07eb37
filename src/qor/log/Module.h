#pragma once

namespace Qor::Log {

/// Registers the log manager's entry points, and has the three appenders register before the first scene.
void RegisterModule();

} // namespace Qor::Log
