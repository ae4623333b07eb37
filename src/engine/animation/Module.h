#pragma once

namespace Engine {

void RegisterAnimationModule();

} // namespace Engine
