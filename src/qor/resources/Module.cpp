#include "qor/resources/Module.h"

#include "base/reflection/Registration.h"
#include "engine/assets/Module.h"
#include "qor/resources/download/DownloadTypes.h"

namespace Qor::ResourceManagement {

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterAssetsModule();

    Base::Assembly& assembly = Base::Assembly::Define("Qor.Resources");
    RegisterDownloadTypes(assembly);
}

} // namespace Qor::ResourceManagement
