#pragma once

namespace Base {
class Assembly;
}

namespace Qor {

/// A step of the resource library's `RegisterModule`.
void RegisterWebAssetTypes(Base::Assembly& assembly);

} // namespace Qor
