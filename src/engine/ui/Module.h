#pragma once

namespace Engine {

void RegisterUiModule();

} // namespace Engine
