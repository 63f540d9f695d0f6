#pragma once
// Picks the autopilot's next fling: it reads the scene (never writes it), predicts the ball's
// flight for a fan of aims with the ball's own fling formula, casts each step of the path
// through the physics world and weighs what the path meets: enemies and wall guns to smash,
// things worth picking up, bullets, spikes and walls.

#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/physics/physics.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace tumbrix {

class GlobalVariables;

/// An axis-aligned box.
struct Box {
    engine::Vec2 lo, hi;
};

/// One aim: a unit direction and a strength in (0, 1] of a full-strength drag.
struct Aim {
    engine::Vec2 dir{0, 1};
    float strength = 1;
    float score = 0;
    bool dangerous = false;
};

class AimPlanner {
  public:
    explicit AimPlanner(engine::Scene& scene);

    /// Reads the moving and standing threats and the goals of this moment.
    void look(GlobalVariables& hub);
    /// The best fling from the ball at rest where it is now.
    Aim bestFling(GlobalVariables& hub);
    /// The ball's present flight, weighed the same way (no fling).
    Aim coast(GlobalVariables& hub);
    /// Speed of a full-strength fling, units per second, from the fling formula.
    float fullSpeed(GlobalVariables& hub) const;
    /// Measured over predicted launch speed; kept up to date by the autopilot.
    float launchGain = 1;
    /// What touching the bonus item (it starts a video) is worth: below zero steers clear.
    float bonusItemWorth = 20;
    /// The nearest thing that can hurt the ball now (its name), for telling what ended a try.
    std::string nearestThreat(GlobalVariables& hub) const;

  private:
    struct Mover {
        engine::Vec2 p, v;
        float r;
    };
    struct Pickup {
        engine::Vec2 p;
        float r;
        float worth;
    };

    Aim weigh(GlobalVariables& hub, engine::Vec2 start, engine::Vec2 velocity);
    void gatherSolids();
    bool gatherNear(Box box);
    bool mayMeetSolid(Box box) const;
    float restScore(engine::Vec2 at, float clearance) const;

    // One step of free flight worked out ahead.
    struct Step {
        engine::Vec2 p, next, nv;
        float t, tn;
    };
    int planSteps(engine::Vec2 p, engine::Vec2 v, float t, int count, engine::Vec2& lo,
                  engine::Vec2& hi);

    engine::Scene& scene_;
    std::vector<Mover> bullets_;
    std::vector<Pickup> pickups_;
    std::vector<engine::Vec2> enemies_;
    // Solid shapes other than those every cast passes through (the ball's own, bullets),
    // boxed, as the world stands for this decision.
    std::vector<engine::Physics::SolidBox> solids_;
    // The flight being weighed: the steps worked out ahead, the bullets and pickups within
    // their reach, and the pickups already met.
    std::vector<Step> steps_;
    std::vector<const Mover*> near_;
    std::vector<const engine::Physics::SolidBox*> nearSolids_;
    std::vector<size_t> reachable_;
    std::vector<char> taken_;
    // The fan of directions a fling is tried in, and the eight a threat is looked for in.
    std::vector<engine::Vec2> fan_;
    engine::Vec2 around_[8];
    engine::GameObject* ball_ = nullptr;
    engine::Vec2 gravity_{0, -9.81f};
    float drag_ = 0;
    // One step's share of gravity and of the drag, as the flight steps them.
    engine::Vec2 gravityStep_{};
    float decay_ = 1;
    float top_ = 1e9f, bottom_ = -1e9f;
};

}  // namespace tumbrix
