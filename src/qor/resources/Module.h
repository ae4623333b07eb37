/*
 * Declares the call that registers this module's types; repeating it does nothing.
 */
#pragma once

namespace Qor::ResourceManagement {

void RegisterModule();

} // namespace Qor::ResourceManagement
