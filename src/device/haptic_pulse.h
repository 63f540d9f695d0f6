#pragma once
// The game's one short vibration, gated by the player's vibration switch.

namespace engine {
class Scene;
}

namespace tumbrix {

/// One 150-millisecond vibration unless the stored vibration switch is off; a failing
/// facility is logged and the caller goes on.
void hapticPulse(engine::Scene& scene);

}  // namespace tumbrix
