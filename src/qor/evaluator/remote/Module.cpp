#include "qor/evaluator/remote/Module.h"

#include "base/reflection/Registration.h"
#include "engine/scene/Module.h"
#include "qor/evaluator/Module.h"
#include "qor/evaluator/remote/EvaluationService.h"
#include "qor/network/Module.h"

namespace Qor::Torsk {

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterSceneModule();
    Net::RegisterModule();
    ::Torsk::RegisterModule();

    Base::Assembly::Define("Torsk.Runtime")
        .Class<EvaluationService, Engine::Component>("Qor.Torsk.EvaluationService")
        .Property("Initialized", &EvaluationService::Initialized)
        .Property("DeviceName", &EvaluationService::DeviceName, &EvaluationService::SetDeviceName)
        .Property("Port", &EvaluationService::Port)
        .Method("Run", &EvaluationService::Run, {"port", "autoDetection"})
        .Method("Stop", &EvaluationService::Stop);
}

} // namespace Qor::Torsk
