/*
 * Converts points between world, viewport and screen space for an orthographic camera, and claims
 * or gives up the scene's main camera role. Viewport space is the hub: world and screen
 * conversions are chained through it.
 */
#include "platform/input/camera.h"

#include "platform/scene/scene.h"

namespace engine {

void Camera::onEnable() {
    // The first enabled camera keeps the role; later ones do not displace it.
    if (isMain && !scene().mainCamera()) scene().setMainCamera(this);
}

void Camera::onDisable() {
    if (scene().mainCamera() == this) scene().setMainCamera(nullptr);
}

float Camera::aspect() const {
    const Screen& s = scene().screen();
    return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

// The z of a world point seen from the camera is its distance in front of the camera.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    Vec3 c = gameObject().position();
    float hw = halfWidth(), hh = orthographicSize;
    // With size 9.6 on a 1080 by 1920 screen, halfWidth is 5.4, so a point 5.4 right of the camera
    // gets x = 5.4 / 10.8 + 0.5 = 1, the right edge.
    return {(world.x - c.x) / (2 * hw) + 0.5f, (world.y - c.y) / (2 * hh) + 0.5f, world.z - c.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    Vec3 c = gameObject().position();
    float hw = halfWidth(), hh = orthographicSize;
    return {c.x + (v.x - 0.5f) * 2 * hw, c.y + (v.y - 0.5f) * 2 * hh, c.z + v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
    const Screen& sc = scene().screen();
    return {s.x / float(sc.width), s.y / float(sc.height), s.z};
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
    const Screen& sc = scene().screen();
    return {v.x * float(sc.width), v.y * float(sc.height), v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

}  // namespace engine
