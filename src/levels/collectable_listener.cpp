/*
 * Passes its own object to the collectable manager when something tagged "spear" hits it; other
 * contacts, and hits while no manager exists, leave the item alone.
 */
#include "levels/collectable_listener.h"

#include "core/global_variables.h"
#include "levels/collectable_manager.h"
#include "platform/physics/collision2d.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

void CollectableListener::onCollisionEnter(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("spear")) return;
    GlobalVariables* h = GlobalVariables::instance;
    if (h && h->collectableManager) h->collectableManager->collectItem(obj());
}

}  // namespace tumbrix
