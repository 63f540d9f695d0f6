#pragma once
// A small virtual-camera rig: each physics step it runs a pipeline of stages on a camera
// state, lets its extensions (LockCam) post-process the state after every stage, and then
// places its camera object where the state ended.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Pipeline stages of one rig pass, in order.
enum class CamStage { Body, Aim, Noise, Finalize };

/// The camera state a pass works on.
struct CamState {
    /// Position computed by the stages so far.
    engine::Vec3 rawPosition{};
};

/// Follows `follow` with exponential damping (the body stage); the other stages are empty
/// for a 2D orthographic view. Extensions are the LockCam components on the same object.
class CamRig : public engine::Component {
  public:
    /// What the rig follows; the object named "player" when left empty.
    engine::ObjRef follow;
    /// Added to the followed position.
    engine::Vec3 followOffset{0, 0, -10};
    /// Seconds to close 99% of the gap to the follow point.
    float damping = 0.3f;
    /// State of the last pass.
    CamState state;

    void start() override;
    void fixedUpdate() override;
    /// Runs one pass of `deltaTime` seconds and moves the camera object.
    void runPass(float deltaTime);

  private:
    void afterStage(CamStage stage, float deltaTime);
};

}  // namespace tumbrix
