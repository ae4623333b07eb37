/*
 * Publishes the input classes, with the methods and properties listed here, to the reflection
 * system as the assembly Qor.Input. The engine's input and UI modules are registered before that
 * assembly is defined.
 */
#include "qor/input/Module.h"

#include "base/reflection/Registration.h"
#include "engine/input/Module.h"
#include "engine/ui/Module.h"
#include "qor/input/InputMgr.h"
#include "qor/input/InputUtils.h"
#include "qor/input/QorUIMaskLayer.h"
#include "qor/input/TouchManager.h"

namespace QorInput {

void RegisterModule() {
    static bool isRegistered = false;
    // The flag is set before any work is done, so a second call returns at once, even one made
    // from within the registrations below.
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterInputModule();
    Engine::RegisterUiModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.Input");

    assembly.StaticClass<InputMgr>("QorInput.InputMgr")
        .Method("Init", &InputMgr::Init)
        .Method("Update", &InputMgr::Update)
        .Property("LastIdleTime", &InputMgr::LastIdleTime)
        .Property("TouchCount", &InputMgr::TouchCount);
    assembly.StaticClass<InputUtils>("QorInput.InputUtils")
        .Property("IsGooglePC", &InputUtils::IsGooglePC)
        .Property("IsPC", &InputUtils::IsPC);
    assembly.StaticClass<TouchManager>("QorInput.TouchManager")
        .Property("touchCount", &TouchManager::touchCount)
        .Property("deviceTouchCount", &TouchManager::deviceTouchCount)
        .Method("ClearTouches", &TouchManager::ClearTouches);
    QorUIMaskLayer::RegisterType(assembly);
}

} // namespace QorInput
