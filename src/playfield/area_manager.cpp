#include "playfield/area_manager.h"

#include <algorithm>

#include "core/global_variables.h"
#include "levels/level_generator.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

namespace {

GlobalVariables& hub() {
    if (!GlobalVariables::instance) throw engine::MissingObject("No hub in the scene");
    return *GlobalVariables::instance;
}

bool sameObject(const engine::ObjRef& a, const engine::ObjRef& b) {
    return a.index() == b.index() && a.generation() == b.generation();
}

}  // namespace

void AreaManager::requireList() const {
    // Callers (hub, ball, enemies) catch this and open the gate their own way.
    if (dropped_) throw engine::MissingObject("The area's enemy list was dropped");
}

void AreaManager::addEnemy(engine::ObjRef enemy) {
    requireList();
    enemies.push_back(enemy);
}

bool AreaManager::enemyLeft() const {
    requireList();
    return std::any_of(enemies.begin(), enemies.end(),
                       [](const engine::ObjRef& e) { return e.get() != nullptr; });
}

int AreaManager::enemyCount() const {
    requireList();
    return int(std::count_if(enemies.begin(), enemies.end(),
                             [](const engine::ObjRef& e) { return e.get() != nullptr; }));
}

void AreaManager::destroyAreaEnemies() {
    if (dropped_) return;
    for (const engine::ObjRef& e : enemies)
        if (e) scene().destroy(e);
    enemies.clear();
    dropped_ = true;
}

void AreaManager::checkUpperLock() {
    testCleared(true);
}

void AreaManager::checkUpperLock(engine::ObjRef destroyedEnemy) {
    requireList();
    // A kill earlier in this frame is not swept yet, so the killer takes it out by hand.
    auto it = std::find_if(enemies.begin(), enemies.end(),
                           [&](const engine::ObjRef& e) { return sameObject(e, destroyedEnemy); });
    if (it != enemies.end()) enemies.erase(it);
    testCleared(false);
}

void AreaManager::testCleared(bool logLevelPanel) {
    if (enemyLeft()) return;
    GlobalVariables& h = hub();
    // Whichever area runs the test, the hub's current area is the one that opens.
    engine::ObjRef area = h.currentArea;
    if (!area) throw engine::MissingObject("No current area");
    if (area->compareTag("bossarea")) {
        if (!h.levelGenerator) throw engine::MissingObject("No level generator");
        if (!h.levelGenerator->buildingExists) {
            if (logLevelPanel) engine::log("********SHOW LEVEL PANEL");
            h.showLevelEndPanel();
            return;
        }
    }
    h.resetLevelUpY();
    engine::ObjRef top = area->find("top");
    if (!top) throw engine::MissingObject("Area has no top");
    top->setActive(false);
}

void AreaManager::onTriggerEnter(engine::Collider2D& other) {
    engine::ObjRef parent = other.gameObject().parent();
    // Only colliders hung under an area count; free areas never hold the camera.
    if (!parent || parent->compareTag("freearea")) return;
    GlobalVariables* h = GlobalVariables::instance;
    if (!h) return;
    h->levelUpY = other.gameObject().position().y;
    if (parent->name().find("area") != std::string::npos) h->currentArea = parent;
}

}  // namespace tumbrix
