#pragma once

namespace Engine {

void RegisterAssetsModule();

} // namespace Engine
