#pragma once

namespace Boot {

/// Registers the boot component and its configuration, and the modules that it starts. Safe to call again.
void RegisterModule();

} // namespace Boot
