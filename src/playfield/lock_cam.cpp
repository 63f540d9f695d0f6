/*
 * Works on the position a rig pass has computed: after the body stage x is pinned, and y falls
 * back to the last recorded value when the area gate or the checkpoint floor forbids the move. For
 * the other stages, or while disabled, it only records y.
 */
#include "playfield/lock_cam.h"

#include <exception>

#include "core/global_variables.h"
#include "platform/base/error.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

namespace {
constexpr float kNoPrevious = -1000;
}

void LockCam::PostPipelineStageCallback(CamRig&, CamStage stage, CamState& state, float) {
    float y = state.rawPosition.y;
    float z = state.rawPosition.z;
    if (stage != CamStage::Body || !enabled()) {
        previous = y;
        return;
    }
    if (y > previous) {
        climbing = true;
        falling = false;
    } else if (y < previous) {
        climbing = false;
        falling = true;
    }
    // Any failure (no hub, no marker) keeps the y reached so far.
    try {
        GlobalVariables* hub = GlobalVariables::instance;
        if (!hub) throw engine::MissingObject("No hub in the scene");
        if (previous != kNoPrevious && climbing && camTop->position().y > hub->levelUpY) {
            hub->checkUpperLockForCurrentArea();
            y = previous;
        }
        // With previous at 12 and a computed y of 11, a bottom marker under checkpointY puts y
        // back to 12.
        if (falling && camBottom->position().y < hub->checkpointY) y = previous;
    } catch (const std::exception&) {
    }
    state.rawPosition = engine::Vec3{m_ZPosition, y, z};
    previous = y;
}

}  // namespace tumbrix
