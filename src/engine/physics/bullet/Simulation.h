#pragma once

namespace Engine::Bullet {

/// Runs one step of the running bodies and colliders. The components hold all the state but the contacts: it
/// is read before the step and written back after it. Main thread only.
void Simulate(float seconds);

} // namespace Engine::Bullet
