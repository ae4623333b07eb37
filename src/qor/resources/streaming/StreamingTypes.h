/*
 * Declares the call that adds the streaming types to a reflection assembly.
 */
#pragma once

namespace Base {
class Assembly;
}

namespace Qor::ResourceManagement {

void RegisterStreamingTypes(Base::Assembly& assembly);

} // namespace Qor::ResourceManagement
