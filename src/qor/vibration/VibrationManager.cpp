/*
 * Forwards vibration requests to one component, reached through a single handle that Init fills
 * and the other calls look up each time.
 */
#include "qor/vibration/VibrationManager.h"

#include "base/Immortal.h"
#include "engine/scene/SceneObject.h"
#include "qor/vibration/VibrationAndroid.h"

using namespace Engine;

namespace Vibration::Device {
namespace {

// Built on the first call, so no start-up order matters; it starts out null.
Handle<VibrationAndroid>& Instance() {
    static Base::Immortal<Handle<VibrationAndroid>> _instance;
    return *_instance;
}

} // namespace

void VibrationManager::Init(bool showLog) {
    const Handle<SceneObject> object = SceneObject::Create("Vibration");
    object->KeepAcrossScenes();
    Instance() = object->AddComponent<VibrationAndroid>();
    // Comes after the handle is set, because ShowLog reaches the component only through it;
    // earlier, the flag would be dropped on a null handle.
    ShowLog(showLog);
}

void VibrationManager::ShowLog(bool showLog) {
    if (Instance())
        Instance()->SetEnableLog(showLog);
}

void VibrationManager::Play(float seconds, float intensity, float sharpness) {
    if (Instance())
        Instance()->Play(seconds, intensity, sharpness);
}

void VibrationManager::Stop() {
    if (Instance())
        Instance()->Stop();
}

void VibrationManager::PlayScheme(const Handle<VibrateScheme>& scheme) {
    if (scheme)
        scheme->Run(Instance().Get());
}

void VibrationManager::PlayAction(const std::shared_ptr<Actions::VibrateAction>& action) {
    if (action)
        action->DoAction(Instance().Get());
}

} // namespace Vibration::Device
