#pragma once
// Orthographic camera with screen / viewport / world conversions.

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace engine {

/// Screen points are reference pixels with the origin bottom-left; viewport points are 0..1.
class Camera : public Component {
  public:
    /// Half the visible height in world units.
    float orthographicSize = 9.6f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::hex(0x1b1f3b);
    /// Becomes the scene's main camera when enabled (the first one does by default).
    bool isMain = true;

    void onEnable() override;
    void onDisable() override;

    float aspect() const;
    /// Half the visible width in world units.
    float halfWidth() const { return orthographicSize * aspect(); }
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace engine
