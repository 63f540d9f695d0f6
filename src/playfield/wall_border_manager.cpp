/*
 * Measures the view in world units and puts one wall beyond each side edge. Enabling and starting
 * both run the same arrange pass, which fills screenBounds and the two offsets before the side
 * methods read them. Each wall takes the camera's height and keeps its own z.
 */
#include "playfield/wall_border_manager.h"

#include "platform/input/camera.h"
#include "platform/physics/box_collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

namespace {

// Added to a wall's width; half of it is the gap between the screen edge and the wall.
constexpr float kGap = 0.2f;

float colliderWidth(const engine::ObjRef& wall) {
    if (!wall) return 0;
    auto* box = wall->getComponent<engine::BoxCollider2D>();
    // Extents are half sizes, so doubling gives the full width; a wall without a box counts as 0.
    return box ? 2 * box->bounds().extents.x : 0;
}

}  // namespace

void WallBorderManager::onEnable() {
    arrange();
}

void WallBorderManager::start() {
    arrange();
}

engine::GameObject* WallBorderManager::cameraObject() const {
    if (engine::Camera* c = camera.get()) return &c->gameObject();
    if (engine::Camera* c = scene().mainCamera()) return &c->gameObject();
    return nullptr;
}

void WallBorderManager::arrange() {
    engine::Camera* main = scene().mainCamera();
    if (!main) main = camera.get();
    if (!main) return;
    const engine::Screen& s = scene().screen();
    engine::Vec3 corner = main->screenToWorldPoint(
        engine::Vec3{float(s.width), float(s.height), main->gameObject().position().z});
    screenBounds = corner.xy();
    leftColliderOffset = colliderWidth(leftBorder) + kGap;
    rightColliderOffset = colliderWidth(rightBorder) + kGap;
    arrangeLeft();
    arrangeRight();
}

void WallBorderManager::arrangeLeft() {
    engine::GameObject* cam = cameraObject();
    if (!cam || !leftBorder) return;
    engine::Vec3 c = cam->position();
    float z = leftBorder->position().z;
    // With a collider of width 1 the offset is 1.2, so the wall's centre lies 0.6 past the edge
    // and its inner face 0.1 clear of it.
    leftBorder->setPosition(engine::Vec3{c.x - screenBounds.x - 0.5f * leftColliderOffset, c.y, z});
}

void WallBorderManager::arrangeRight() {
    engine::GameObject* cam = cameraObject();
    if (!cam || !rightBorder) return;
    engine::Vec3 c = cam->position();
    float z = rightBorder->position().z;
    rightBorder->setPosition(
        engine::Vec3{c.x + screenBounds.x + 0.5f * rightColliderOffset, c.y, z});
}

}  // namespace tumbrix
