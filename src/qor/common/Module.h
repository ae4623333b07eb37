#pragma once

namespace Qor::Common {

/// Registers this library's types, after those of the engine. Can be called any number of times.
void RegisterModule();

} // namespace Qor::Common
