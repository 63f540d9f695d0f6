#pragma once
// What moves the play field: the ball with its aim arrow and overlays, the camera's
// drivers, the side walls, the area tracker and the parallax layers.

#include "content/effect_templates.h"
#include "content/game_content.h"

namespace tumbrix::content {

/// The ball's body. A full fling is a force of 40000 over one 1 ms physics step, an impulse
/// of 40 (35 units/s on this mass): it rises about one area in a second; a short drag gives
/// a hop.
struct BallTuning {
    static constexpr float kMass = 1.15f;
    static constexpr float kGravityScale = 3.0f;
    static constexpr float kLinearDrag = 0.15f;
    static constexpr float kRadius = 0.35f;
};

/// The ball ("player"): body, look, trail, aim arrow, damage overlays, the skin's "Square"
/// and the near-miss ring; PlayerControl and its TimeManager wired to them.
void buildBall(GameContent& c, const HitEffects& effects);

/// CamMover on the camera, the checkpoint trigger on camBottom, the area tracker at the top
/// edge, the side walls and the parallax layers.
void buildCameraRig(GameContent& c);

}  // namespace tumbrix::content
