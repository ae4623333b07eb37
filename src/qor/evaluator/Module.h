#pragma once

namespace Torsk {

/// Defines the assembly "Torsk.Core". Making a context does so too. Safe on any thread.
void RegisterModule();

} // namespace Torsk
