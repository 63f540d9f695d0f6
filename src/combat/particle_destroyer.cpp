/*
 * Destroys a piece that enters this trigger if its tag contains "breakable" and its direct
 * parent's tag contains "building"; pieces without a parent are left alone.
 */
#include "combat/particle_destroyer.h"

#include <string>

#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

void ParticleDestroyer::onTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& piece = other.gameObject();
    if (piece.tag().find("breakable") == std::string::npos) return;
    engine::ObjRef parent = piece.parent();
    if (!parent || parent->tag().find("building") == std::string::npos) return;
    piece.destroy();
}

}  // namespace tumbrix
