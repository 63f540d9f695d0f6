#include "combat/bullet_mover.h"

#include "combat/wow_manager.h"
#include "core/global_variables.h"
#include "platform/input/camera.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void BulletMover::start() {
    engine::Camera* cam = scene().mainCamera();
    if (!cam) return;
    engine::GameObject& c = cam->gameObject();
    destroyx1 = c.find("destroypointx1");
    destroyx2 = c.find("destroypointx2");
    destroyy1 = c.find("destroypointy1");
    destroyy2 = c.find("destroypointy2");
}

void BulletMover::update() {
    engine::GameObject& me = gameObject();
    me.translate(direction * (speed * time().deltaTime()));
    const engine::Vec3 p = me.position();
    bool out = (destroyx1 && p.x < destroyx1->position().x) ||
               (destroyx2 && p.x > destroyx2->position().x) ||
               (destroyy1 && p.y < destroyy1->position().y) ||
               (destroyy2 && p.y > destroyy2->position().y);
    if (out) me.destroy();
}

void BulletMover::onCollisionEnter(const engine::Collision2D&) {
    // Out of the world at once: the rest of the frame's steps must not land the same bullet
    // again on another part of what it hit.
    for (engine::Collider2D* c : gameObject().getComponents<engine::Collider2D>())
        c->setEnabled(false);
    gameObject().destroy();
}

void BulletMover::onTriggerEnter(engine::Collider2D& other) {
    // The near-miss ring cheers only for the enemies' bullets.
    if (!gameObject().compareTag("bullet")) return;
    if (!other.gameObject().compareTag("wow")) return;
    GlobalVariables* hub = GlobalVariables::instance;
    if (hub && hub->wowManager) hub->wowManager->applyWow(other.obj());
}

}  // namespace tumbrix
