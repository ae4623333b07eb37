#pragma once

#include <string>

namespace DebugConosle {

/// A piece of the debug console that draws with the immediate GUI in every pass, and may work in every
/// frame. The host owns it while it is in the host's list; main thread only.
class ConsoleComponent {
public:
    virtual ~ConsoleComponent() = default;

    /// The last part of the type's name.
    virtual std::string ComponentName() const;
    virtual void OnGUIDrawing() = 0;
    virtual void OnUpdate() {}
};

} // namespace DebugConosle
