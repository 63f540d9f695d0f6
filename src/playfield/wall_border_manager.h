#pragma once
// Keeps the two side walls just outside the visible screen, whatever its aspect ratio.

#include "platform/base/math.h"
#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Camera;
}

namespace tumbrix {

/// Places leftBorder and rightBorder beside the view at start and whenever it is shown.
class WallBorderManager : public engine::Component {
  public:
    /// The camera the walls are placed around; the main camera when left empty.
    engine::Ref<engine::Camera> camera;
    /// The side walls, each with a box collider.
    engine::ObjRef leftBorder;
    engine::ObjRef rightBorder;
    /// World position of the screen's top-right corner.
    engine::Vec2 screenBounds{};
    /// Width of each wall's box collider + 0.2.
    float leftColliderOffset = 0;
    float rightColliderOffset = 0;

    void onEnable() override;
    void start() override;

    /// Measures the screen and the walls, then places both walls.
    void arrange();
    void arrangeLeft();
    void arrangeRight();

  private:
    engine::GameObject* cameraObject() const;
};

}  // namespace tumbrix
