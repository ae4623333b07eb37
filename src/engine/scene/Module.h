#pragma once

namespace Engine {

void RegisterSceneModule();

} // namespace Engine
