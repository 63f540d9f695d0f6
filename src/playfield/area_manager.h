#pragma once
// One area of the stack: its enemies and its upper gate. The same component on a moving
// object tracks which area the play is in.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/obj_ref.h"

namespace engine {
class Collider2D;
}

namespace tumbrix {

/// Tracks an area's enemies and opens its gate (or ends the level) when they are gone.
class AreaManager : public engine::Component {
  public:
    /// Enemies and building objects placed in this area; destroyed ones read as none.
    std::vector<engine::ObjRef> enemies;

    /// Appends an enemy or building object the level generator placed here.
    void addEnemy(engine::ObjRef enemy);
    /// True while some element still refers to a live object. Throws once the list is dropped.
    bool enemyLeft() const;
    /// Live objects still in the list. Throws once the list is dropped.
    int enemyCount() const;
    /// Whether destroyAreaEnemies has dropped the list.
    bool enemiesDropped() const { return dropped_; }
    /// Destroys every live object of the list, then drops the list.
    void destroyAreaEnemies();
    /// Opens the current area's gate, or ends the level in a boss area without a building,
    /// when no enemy is left.
    void checkUpperLock();
    /// Removes the enemy just killed (it may not be swept yet), then tests as above.
    void checkUpperLock(engine::ObjRef destroyedEnemy);
    /// A collider under an enemy area moves the camera gate to it and makes that area current.
    void onTriggerEnter(engine::Collider2D& other) override;

  private:
    void testCleared(bool logLevelPanel);
    void requireList() const;
    bool dropped_ = false;
};

}  // namespace tumbrix
