/*
 * Keeps a numbered choice and its ally template, and creates the ally at the camera's protector
 * point. startProtector() chooses and spawns in one call, while selectProtector() changes the
 * choice without spawning. Created allies are not recorded here, so clearing or changing the
 * choice leaves them in the scene.
 */
#include "combat/protector_manager.h"

#include "platform/base/log.h"
#include "platform/input/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void ProtectorManager::awake() {
    selectedProtector = 0;
}

void ProtectorManager::startProtector() {
    selectedProtector = 1;
    setCurrentProtector();
    protectorSpawner(currentProtector, container);
}

void ProtectorManager::selectProtector(int selection) {
    selectedProtector = selection;
    setCurrentProtector();
}

void ProtectorManager::resetProtector() {
    // The template is cleared by hand as well, because setCurrentProtector() would keep the old
    // one for 0.
    selectedProtector = 0;
    currentProtector = {};
}

void ProtectorManager::protectorSpawner(engine::ObjRef protectorPrefab, engine::ObjRef parent) {
    engine::log("PROTECTOR SPAWNED! ");
    // Emptied first so that a point from an earlier spawn is not reused when there is no main
    // camera.
    protectorPoint = {};
    if (engine::Camera* cam = scene().mainCamera())
        protectorPoint = cam->gameObject().find("protectorpoint");
    if (!protectorPrefab || !protectorPoint) return;
    const engine::Vec3 at = protectorPoint->position();
    // Allies are drawn facing +x; turned a quarter they face up the screen.
    scene().instantiate(protectorPrefab, engine::Vec3{at.x, at.y, 0}, 90, parent);
}

void ProtectorManager::setCurrentProtector() {
    switch (selectedProtector) {
        case 1:
            currentProtector = protector1;
            break;
        case 2:
            currentProtector = protector2;
            break;
        case 3:
            currentProtector = protector3;
            break;
        case 4:
            currentProtector = protector4;
            break;
        default:
            break;  // any other choice keeps the current template
    }
}

}  // namespace tumbrix
