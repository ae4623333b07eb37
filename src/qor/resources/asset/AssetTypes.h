#pragma once

namespace Base {
class Assembly;
}

namespace Qor::ResourceManagement {

/// The facade, asset handles and references, and display keys. Called by `RegisterModule`.
void RegisterAssetTypes(Base::Assembly& assembly);

} // namespace Qor::ResourceManagement
