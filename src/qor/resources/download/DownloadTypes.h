#pragma once

namespace Base {
class Assembly;
}

namespace Qor::ResourceManagement {

/// A step of `RegisterModule`.
void RegisterDownloadTypes(Base::Assembly& assembly);

} // namespace Qor::ResourceManagement
