#pragma once
// A background layer that moves with the camera at a fraction of its height.

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace tumbrix {

/// Every physics step the layer's y becomes startpos + parallaxEffect × camera y.
class Parallax : public engine::Component {
  public:
    /// Kept for the scene; nothing reads it.
    float length = 0;
    /// Base of the layer's y, taken from its x at start.
    float startpos = 0;
    /// The camera; the main camera when left empty.
    engine::ObjRef cam;
    /// Fraction of the camera's height applied to the layer.
    float parallaxEffect = 0;

    void start() override;
    void fixedUpdate() override;
};

}  // namespace tumbrix
