#pragma once

namespace HotFix {

/// Registers the hot-update configuration and manager. Safe to call again.
void RegisterModule();

} // namespace HotFix
