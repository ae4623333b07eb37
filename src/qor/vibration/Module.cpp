/*
 * Describes the vibration actions, the scheme asset, the two vibrating components and
 * VibrationManager to the reflection system, then arranges for the Android device to be queried
 * before the first scene. RegisterModule does its work once: it registers the assets module, fills
 * one assembly through RegisterSchemes and its own calls, and adds the startup hook last.
 */
#include "qor/vibration/Module.h"

#include "base/reflection/Registration.h"
#include "engine/assets/Module.h"
#include "engine/core/Application.h"
#include "qor/vibration/Vibration.h"
#include "qor/vibration/VibrationAndroid.h"
#include "qor/vibration/VibrationManager.h"

namespace Vibration::Device {
namespace {

void RegisterSchemes(Base::Assembly& assembly) {
    using namespace Actions;
    assembly.Enum<VibrateActionType>("Vibration.Device.Actions.VibrateActionType",
                                     {{"None", VibrateActionType::None},
                                      {"OneShot", VibrateActionType::OneShot},
                                      {"Wave", VibrateActionType::Wave}});
    // Registered without a constructor because DoAction is pure virtual, so only the two kinds
    // below can be created. VibrationType is a property with a getter alone: the answer comes from
    // the class of the action and cannot be set.
    assembly.Class<VibrateAction>("Vibration.Device.Actions.VibrateAction")
        .Field("Duration", &VibrateAction::Duration)
        .Property("VibrationType", &VibrateAction::VibrationType);
    assembly.Class<OneShotVibrateAction, VibrateAction>("Vibration.Device.Actions.OneShotVibrateAction")
        .Constructor<>()
        .Field("Amplitude", &OneShotVibrateAction::Amplitude);
    // The computed timings and amplitudes stay unregistered, so reflection sees only the authored
    // values they are derived from.
    assembly.Class<WaveVibrateAction, VibrateAction>("Vibration.Device.Actions.WaveVibrateAction")
        .Constructor<>()
        .Field("Amplitude", &WaveVibrateAction::Amplitude)
        .Field("Curve", &WaveVibrateAction::Curve);
    assembly.Class<VibrateScheme, Engine::DataAsset>("Vibration.Device.VibrateScheme")
        .Constructor<>()
        .Field("DefaultVabration", &VibrateScheme::DefaultVabration)
        .Field("AndroidVabration", &VibrateScheme::AndroidVabration)
        .Field("IOSVabration", &VibrateScheme::IOSVabration);
}

} // namespace

void RegisterModule() {
    static bool isRegistered = false;
    // The flag goes up before the work, so a later call neither describes the types again nor adds
    // a second hook.
    if (std::exchange(isRegistered, true))
        return;
    Engine::RegisterAssetsModule();
    Base::Assembly& assembly = Base::Assembly::Define("Qor.Vibration");

    RegisterSchemes(assembly);
    assembly.Class<Vibration, Engine::Component>("Vibration.Device.Vibration").Constructor<>();
    assembly.Class<VibrationAndroid, Engine::Component>("Vibration.Device.VibrationAndroid").Constructor<>();
    assembly.StaticClass<VibrationManager>("Vibration.Device.VibrationManager")
        .Method("Init", &VibrationManager::Init, {"showLog"})
        .Method("ShowLog", &VibrationManager::ShowLog, {"showLog"})
        .Method("Play", &VibrationManager::Play, {"seconds", "intensity", "sharpness"})
        .Method("Stop", &VibrationManager::Stop)
        .Method("PlayScheme", &VibrationManager::PlayScheme, {"scheme"})
        .Method("PlayAction", &VibrationManager::PlayAction, {"action"});

    // Without this hook SupposeWaveform and HasAmplitudeControl would keep their initial false,
    // and wave actions would do nothing even on a capable device.
    Engine::Application::BeforeFirstScene().Add(VibrationAndroid::InitVibrateHandles);
}

} // namespace Vibration::Device
