#pragma once

namespace Qor::Gm {

/// Registers the GM panel's types, after those of the panel kit. Can be called any number of times.
void RegisterModule();

} // namespace Qor::Gm
