/*
 * Keeps the one bridge that the host installs; there is no lock, so installing and using it belong
 * on the same thread.
 */
#include "engine/core/JavaBridge.h"

#include "base/Error.h"
#include "base/Immortal.h"

namespace Engine {
namespace {

std::shared_ptr<JavaBridge>& Installed() {
    static Base::Immortal<std::shared_ptr<JavaBridge>> bridge;
    return *bridge;
}

} // namespace

JavaBridge& JavaBridge::Current() {
    if (!Installed())
        throw Base::NotSupportedError("This host has no Java bridge.");
    // The reference does not keep the bridge alive, so it should not be held across an `Install`.
    return *Installed();
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    Installed() = std::move(bridge);
}

} // namespace Engine
