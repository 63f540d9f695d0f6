/*
 * Holds a weapon on the hub's ball and gives it an angle, either from the ball's velocity or from
 * a steady spin. onEnable() places it outright, then fixedUpdate() moves the body on each physics
 * step; both read the ball through ballPose() and stop when it reports none. angle_ carries over
 * between steps.
 */
#include "combat/booster_weapon.h"

#include <cmath>

#include "core/global_variables.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

namespace {
constexpr float kRad2Deg = 57.2957795f;
// Below this speed a spear keeps its last heading instead of spinning on noise.
constexpr float kMinFlightSpeed = 0.5f;
}  // namespace

void BoosterWeapon::awake() {
    body_ = gameObject().getComponent<engine::Rigidbody2D>();
}

void BoosterWeapon::onEnable() {
    engine::Vec2 pos, velocity;
    if (!ballPose(pos, velocity)) return;
    if (followFlight && velocity.length() > kMinFlightSpeed)
        angle_ = std::atan2(velocity.y, velocity.x) * kRad2Deg;
    gameObject().setPosition({pos.x, pos.y, 0});
    gameObject().setRotation(angle_);
    // The body is set along with the object, so the next physics step starts from the ball and not
    // from where the body last stood.
    if (body_) {
        body_->setPosition(pos);
        body_->setRotation(angle_);
    }
}

void BoosterWeapon::fixedUpdate() {
    engine::Vec2 pos, velocity;
    if (!body_ || !ballPose(pos, velocity)) return;
    if (followFlight) {
        if (velocity.length() > kMinFlightSpeed)
            angle_ = std::atan2(velocity.y, velocity.x) * kRad2Deg;
    } else {
        // The remainder keeps the angle from growing without bound: 350 plus 20 gives 10.
        angle_ = std::fmod(angle_ + spinSpeed * time().fixedDeltaTime(), 360.0f);
    }
    body_->movePosition(pos);
    body_->moveRotation(angle_);
}

bool BoosterWeapon::ballPose(engine::Vec2& pos, engine::Vec2& velocity) const {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub || !hub->player) return false;
    engine::Vec3 p = hub->player->position();
    pos = {p.x, p.y};
    auto* ballBody = hub->player->getComponent<engine::Rigidbody2D>();
    velocity = ballBody ? ballBody->velocity() : engine::Vec2{};
    return true;
}

}  // namespace tumbrix
