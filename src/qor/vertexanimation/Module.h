#pragma once

namespace VertexAnimation {

void RegisterModule();

} // namespace VertexAnimation
