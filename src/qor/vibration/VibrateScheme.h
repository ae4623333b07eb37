#pragma once

#include "engine/assets/DataAsset.h"
#include "qor/vibration/VibrateActions.h"

namespace Vibration::Device {

/// An asset that describes a vibration. Only the default action ever plays; the other two are carried.
class VibrateScheme : public Engine::DataAsset {
public:
    static constexpr std::string_view DefaultFileName = "VibrateScheme.asset";

    std::shared_ptr<Actions::VibrateAction> DefaultVabration;
    std::shared_ptr<Actions::VibrateAction> AndroidVabration;
    std::shared_ptr<Actions::VibrateAction> IOSVabration;

    void Run(IVibration* vibration) const {
        if (const auto action = DefaultVabration)
            action->DoAction(vibration);
    }
};

} // namespace Vibration::Device
