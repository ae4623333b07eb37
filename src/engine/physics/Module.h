#pragma once

namespace Engine {

/// Also joins the frame loop's fixed step.
void RegisterPhysicsModule();

} // namespace Engine
