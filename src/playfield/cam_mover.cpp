#include "playfield/cam_mover.h"

#include <algorithm>

#include "core/global_variables.h"
#include "platform/input/camera.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

namespace {
constexpr float kNoPrevious = -1000;
}

void CamMover::start() {
    if (!target) target = scene().findIncludingInactive("player");
}

engine::Vec3 CamMover::smoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity,
                                  float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    engine::Vec3 change = current - goal;
    engine::Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    engine::Vec3 out = goal + (change + temp) * decay;
    // Never overshoot the goal.
    engine::Vec3 toGoal = goal - current;
    engine::Vec3 past = out - goal;
    if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0) {
        out = goal;
        velocity = (out - goal) * (1.0f / deltaTime);
    }
    return out;
}

void CamMover::holdAtPrevious() {
    engine::Vec3 p = gameObject().position();
    gameObject().setPosition(engine::Vec3{p.x, previous, p.z});
}

void CamMover::fixedUpdate() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!hub) return;
    // A finished level freezes the camera, history included.
    if (hub->camlock) return;
    engine::GameObject& cam = gameObject();

    // Damped follow; only y is used, the view stays centred on x = 0.
    if (engine::GameObject* t = target.get()) {
        engine::Vec3 tp = t->position();
        engine::Vec3 c = cam.position();
        engine::Vec3 centre{c.x, c.y, tp.z};
        engine::Camera* view = cam.getComponent<engine::Camera>();
        if (!view) view = scene().mainCamera();
        if (view) {
            float depth = view->worldToViewportPoint(tp).z;
            centre = view->viewportToWorldPoint(engine::Vec3{0.5f, 0.5f, depth});
        }
        engine::Vec3 dest = tp - centre + c + offset;
        engine::Vec3 moved = smoothDamp(c, dest, velocity, dampTime, time().deltaTime());
        cam.setPosition(engine::Vec3{0, moved.y, -10});
    }

    // Direction of travel since the last step; unchanged while the camera stands still.
    float y = cam.position().y;
    if (y > previous) {
        climbing = true;
        falling = false;
    } else if (y < previous) {
        climbing = false;
        falling = true;
    }

    // The gate: re-test the area, but stay put this step even if it opens.
    if (previous != kNoPrevious && climbing && camTop && camTop->position().y > hub->levelUpY) {
        hub->checkUpperLockForCurrentArea();
        holdAtPrevious();
    }
    // Never fall below the last checkpoint passed.
    if (falling && camBottom && camBottom->position().y < hub->checkpointY) holdAtPrevious();
    // Locks set by the hub hold the camera in that direction.
    if (previous != kNoPrevious && climbing && hub->camlockUp) holdAtPrevious();
    if (falling && hub->camlockDown) holdAtPrevious();

    previous = cam.position().y;
}

}  // namespace tumbrix
