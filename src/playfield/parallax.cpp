#include "playfield/parallax.h"

#include "platform/input/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void Parallax::start() {
    // The layer's x is the base of its y (layers sit at x = 0).
    startpos = gameObject().position().x;
}

void Parallax::fixedUpdate() {
    engine::GameObject* c = cam.get();
    if (!c && scene().mainCamera()) c = &scene().mainCamera()->gameObject();
    if (!c) return;
    engine::Vec3 p = gameObject().position();
    gameObject().setPosition(engine::Vec3{p.x, startpos + parallaxEffect * c->position().y, p.z});
}

}  // namespace tumbrix
