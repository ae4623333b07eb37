#include "qor/water/support/WaterAssets.h"

#include "base/Error.h"
#include "base/Immortal.h"

namespace Ocq {
namespace {

std::shared_ptr<WaterAssets>& Installed() {
    static Base::Immortal<std::shared_ptr<WaterAssets>> assets;
    return *assets;
}

} // namespace

WaterAssets& WaterAssets::Current() {
    if (!Installed())
        throw Base::NotSupportedError("The water has no source of baked assets.");
    return *Installed();
}

void WaterAssets::Install(std::shared_ptr<WaterAssets> assets) {
    Installed() = std::move(assets);
}

} // namespace Ocq
