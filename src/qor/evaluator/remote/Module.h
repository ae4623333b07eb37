#pragma once

namespace Qor::Torsk {

/// Defines the assembly "Torsk.Runtime". It does not start the service.
void RegisterModule();

} // namespace Qor::Torsk
