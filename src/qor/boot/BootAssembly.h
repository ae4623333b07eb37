#pragma once

#include "base/Bytes.h"
#include "engine/core/Task.h"

#include <stop_token>
#include <string>

namespace Boot {

/// The last stage of the boot sequence: loads and starts the hot-update code, once in a process. Main thread
/// only.
class BootAssembly {
public:
    static Engine::Task<> Launch(std::stop_token token);

    /// Does nothing once a `Launch` has got past it.
    static Engine::Task<> LoadAssemblies();
    static Engine::Task<> InitHotFixMgr();

    static std::optional<Base::Bytes> LoadTextBytes(const std::string& assetPath);

private:
    static bool m_FirstEnter;
};

} // namespace Boot
