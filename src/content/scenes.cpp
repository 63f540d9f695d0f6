/*
 * Registers two scenes with the engine and assembles their objects in code. Both builders do their
 * work between beginBuild and endBuild. The game builder hands one GameContent through all its
 * steps, so the managers, canvases and data tables in it are shared by the panels.
 */
#include "content/scenes.h"

#include "content/booster_weapons.h"
#include "content/game_content.h"
#include "content/loader_screen.h"
#include "content/screens.h"
#include "platform/scene/scene.h"

namespace tumbrix {

void buildGameScene(engine::Scene& scene, const content::GameData& data) {
    // Every component exists before the first awake, so the hub finds all its managers.
    scene.beginBuild();
    content::GameContent c(scene, data);
    content::buildHubObject(c);
    content::handTablesToManagers(c);
    content::buildPlayField(c);
    content::buildBoosterWeapons(c);
    content::buildCanvases(c);
    content::buildGameHud(c);
    content::buildMenuScreen(c);
    content::buildLevelEndPanels(c);
    content::buildRetryPanels(c);
    content::buildShopPanels(c);
    content::buildSkinPanels(c);
    content::buildMetaPanels(c);
    content::buildSpinnerPanel(c);
    content::buildSettingsPanel(c);
    content::buildRankPanels(c);
    content::buildOverlays(c);
    content::buildConsentDialog(c);
    content::buildPanelBehaviours(c);
    scene.endBuild();
}

void buildLoaderScene(engine::Scene& scene) {
    scene.beginBuild();
    content::buildLoaderScreen(scene);
    scene.endBuild();
}

void registerScenes(engine::Scene& scene, const content::GameData& data) {
    scene.registerScene(0, "loader", buildLoaderScene);
    // A scene builder takes just the scene, so the lambda supplies the data, held by reference and
    // read whenever it runs.
    scene.registerScene(1, "game", [&data](engine::Scene& s) { buildGameScene(s, data); });
}

}  // namespace tumbrix
