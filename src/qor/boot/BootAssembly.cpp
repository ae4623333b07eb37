/*
 * Reloads `GameBootConfig` and then has `HotFixMgr` load the hot-update code, reading its files
 * through the resource system. `Launch` checks the token on both sides of that wait.
 */
#include "qor/boot/BootAssembly.h"

#include "engine/core/Clock.h"
#include "engine/core/Waits.h"
#include "qor/boot/GameBootConfig.h"
#include "qor/common/D.h"
#include "qor/hotfix/HotFixMgr.h"
#include "qor/resources/ResourceMgr.h"

using namespace Engine;

namespace Boot {

bool BootAssembly::m_FirstEnter = true;

Task<> BootAssembly::Launch(std::stop_token token) {
    ThrowIfCancelled(token);
    co_await LoadAssemblies();
    // Reached only when the load did not throw, so a failed one can be tried again. It precedes
    // the token check because a cancellation does not undo the load.
    m_FirstEnter = false;
    ThrowIfCancelled(token);
}

Task<> BootAssembly::LoadAssemblies() {
    if (!m_FirstEnter)
        co_return;
    QOR_LOG("Boot", "LoadAssemblies start.");
    const std::int64_t start = Clock::RealMilliseconds();
    co_await InitHotFixMgr();
    QOR_LOG("Boot", "LoadAssemblies end, cost: {0} ms", Clock::RealMilliseconds() - start);
}

Task<> BootAssembly::InitHotFixMgr() {
    GameBootConfig::Reload();
    co_await HotFix::HotFixMgr::Initialize(&LoadTextBytes, /*isSync=*/false, nullptr, /*loadPdb=*/true);
}

std::optional<Base::Bytes> BootAssembly::LoadTextBytes(const std::string& assetPath) {
    return Qor::ResourceMgr::LoadTextBytes(assetPath);
}

} // namespace Boot
