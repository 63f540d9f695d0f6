#include "playfield/cam_rig.h"

#include <cmath>

#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "playfield/lock_cam.h"

namespace tumbrix {

void CamRig::start() {
    if (!follow) follow = scene().findIncludingInactive("player");
}

void CamRig::fixedUpdate() {
    runPass(time().deltaTime());
}

void CamRig::afterStage(CamStage stage, float deltaTime) {
    // Disabled extensions are called too; LockCam decides what that means.
    for (LockCam* ext : gameObject().getComponents<LockCam>())
        ext->PostPipelineStageCallback(*this, stage, state, deltaTime);
}

void CamRig::runPass(float deltaTime) {
    engine::GameObject& cam = gameObject();
    // Each pass starts from where the camera is, so a held position stays held.
    state.rawPosition = cam.position();
    if (engine::GameObject* f = follow.get()) {
        engine::Vec3 goal = f->position() + followOffset;
        float k = damping > 0 && deltaTime > 0 ? 1 - std::exp(-4.6f * deltaTime / damping) : 1;
        state.rawPosition += (goal - state.rawPosition) * k;
    }
    afterStage(CamStage::Body, deltaTime);
    afterStage(CamStage::Aim, deltaTime);
    afterStage(CamStage::Noise, deltaTime);
    afterStage(CamStage::Finalize, deltaTime);
    cam.setPosition(state.rawPosition);
}

}  // namespace tumbrix
