#include "qor/resources/Module.h"

#include "base/reflection/Registration.h"
#include "engine/ui/Module.h"
#include "qor/common/Module.h"
#include "qor/resources/asset/AssetTypes.h"
#include "qor/resources/download/DownloadTypes.h"
#include "qor/resources/settings/ResourceSettings.h"
#include "qor/resources/utility/HookSpriteTextures.h"
#include "qor/resources/webassets/WebAssetTypes.h"

namespace Qor::ResourceManagement {

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterUiModule();
    Common::RegisterModule();

    Base::Assembly& assembly = Base::Assembly::Define("Qor.Resources");
    ResourceSettings::Reflect(assembly);
    RegisterDownloadTypes(assembly);
    RegisterAssetTypes(assembly);
    RegisterWebAssetTypes(assembly);
    assembly.Class<HookSpriteTextures, Engine::Component>("Qor.ResourceManagement.HookSpriteTextures")
        .Constructor<>();
}

} // namespace Qor::ResourceManagement
