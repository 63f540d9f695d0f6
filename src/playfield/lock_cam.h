#pragma once
// The rig-side camera driver: pins x and applies the hub's gate and checkpoint limits to the
// position the rig computed.

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"
#include "playfield/cam_rig.h"

namespace tumbrix {

/// Extension of CamRig, on the same object.
class LockCam : public engine::Component {
  public:
    /// The fixed x given to the camera (the name is historical; it is used for x).
    float m_ZPosition = 2.45f;
    /// Camera y after the previous pass; -1000 means none yet.
    float previous = -1000;
    /// Direction of the last vertical move.
    bool falling = false;
    bool climbing = false;
    /// Markers at the top and bottom edge of the view.
    engine::ObjRef camTop;
    engine::ObjRef camBottom;

    /// Called by the rig after each stage; acts after the body stage while enabled.
    void PostPipelineStageCallback(CamRig& rig, CamStage stage, CamState& state, float deltaTime);
};

}  // namespace tumbrix
