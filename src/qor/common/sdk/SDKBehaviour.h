#pragma once

#include "engine/scene/Component.h"
#include "qor/common/sdk/SDKManager.h"

namespace Qor {

/// Passes the engine's frames and notifications on to `SDKManager`. Keep one on an object that stays.
class SDKBehaviour : public Engine::Component {
    void OnUpdate() override { SDKManager::Update(); }
    void OnFocus(bool hasFocus) override { SDKManager::OnApplicationFocus(hasFocus); }
    void OnPause(bool isPaused) override { SDKManager::OnApplicationPause(isPaused); }
};

} // namespace Qor
