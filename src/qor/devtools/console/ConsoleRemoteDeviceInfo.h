#pragma once

#include "qor/devtools/console/ConsoleComponent.h"

#include <optional>

namespace DebugConosle {

/// The device and launch time that the remote log console reports, and the local time, in the top left
/// corner while that console is enabled.
class ConsoleRemoteDeviceInfo final : public ConsoleComponent {
public:
    void OnGUIDrawing() override;

private:
    std::optional<std::string> m_Info;
};

} // namespace DebugConosle
