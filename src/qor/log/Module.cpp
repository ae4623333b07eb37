#include "qor/log/Module.h"

#include "base/reflection/Registration.h"
#include "engine/core/Application.h"
#include "qor/common/Module.h"
#include "qor/log/LogFile.h"
#include "qor/log/LogManager.h"
#include "qor/log/LogS3.h"
#include "qor/log/LogUdp.h"

namespace Qor::Log {

void RegisterModule() {
    static bool isRegistered = false;
    if (std::exchange(isRegistered, true))
        return;
    Common::RegisterModule();

    Base::Assembly::Define("Qor.Log")
        .StaticClass<LogManager>("Qor.Log.LogManager")
        .Method("AppenderEnable", &LogManager::AppenderEnable, {"name", "enable"})
        .Method("SetContextChanged", &LogManager::SetContextChanged);

    Engine::Application::BeforeFirstScene().Add([] {
        LogFile::Register();
        LogUdp::Register();
        LogS3::Register();
    });
}

} // namespace Qor::Log
