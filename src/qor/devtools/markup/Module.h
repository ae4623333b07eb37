#pragma once

namespace Qor::Markup {

/// Registers the panel kit's types, after those of the engine's UI. Can be called any number of times.
void RegisterModule();

} // namespace Qor::Markup
