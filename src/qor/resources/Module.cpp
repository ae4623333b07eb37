/*
 * Registers the reflected types of this module under the assembly name Qor.Resources.
 * RegisterModule brings in the UI and common modules first, then defines the assembly and passes
 * it to one registration function after another, so they all add to the same assembly.
 */
#include "qor/resources/Module.h"

#include "base/reflection/Registration.h"
#include "engine/ui/Module.h"
#include "qor/common/Module.h"
#include "qor/resources/asset/AssetTypes.h"
#include "qor/resources/bundle/BundleSource.h"
#include "qor/resources/download/DownloadTypes.h"
#include "qor/resources/settings/ResourceSettings.h"
#include "qor/resources/streaming/StreamingTypes.h"
#include "qor/resources/utility/HookSpriteTextures.h"
#include "qor/resources/webassets/WebAssetTypes.h"

namespace Qor::ResourceManagement {

void RegisterModule() {
    static bool isRegistered = false;
    // The flag is raised before the work starts, so a call that arrives while registration is
    // still running returns at once, as does every later one.
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterUiModule();
    Common::RegisterModule();

    Base::Assembly& assembly = Base::Assembly::Define("Qor.Resources");
    ResourceSettings::Reflect(assembly);
    assembly.Enum<UpdateType>("Qor.ResourceManagement.UpdateType",
                              {{"UpdateDisabled", UpdateType::UpdateDisabled},
                               {"UpdateOnDemand", UpdateType::UpdateOnDemand},
                               {"UpdateInLogo", UpdateType::UpdateInLogo},
                               {"UpdateInGame", UpdateType::UpdateInGame},
                               {"UpdateInStore", UpdateType::UpdateInStore}});
    RegisterDownloadTypes(assembly);
    RegisterAssetTypes(assembly);
    RegisterStreamingTypes(assembly);
    RegisterWebAssetTypes(assembly);
    // Engine::Component is named as the base here, and the engine's UI module has been registered
    // by this point.
    assembly.Class<HookSpriteTextures, Engine::Component>("Qor.ResourceManagement.HookSpriteTextures")
        .Constructor<>();
}

} // namespace Qor::ResourceManagement
