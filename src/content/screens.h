#pragma once
// The builders of the game scene's parts, one file each; called in this order by the scene.

#include "content/game_content.h"

namespace tumbrix::content {

/// The hub object with the hub and every manager on it.
void buildHubObject(GameContent& c);
/// Gives the hub's managers the plain values of the data tables (levels, themes, score
/// points, shop prices, the skins' remote defaults): the one place a table reaches a manager.
void handTablesToManagers(GameContent& c);
/// Camera and its markers, start points, the ball, spawn parents and the world templates.
void buildPlayField(GameContent& c);
/// The four canvases.
void buildCanvases(GameContent& c);
/// In-game overlay: progress, hints, score and gold, the level start bar, the victory banner.
void buildGameHud(GameContent& c);
/// Start menu: title, statues, start buttons, menu rows, score and gold.
void buildMenuScreen(GameContent& c);
/// The fourteen level statues and the two menu decorations, under `stand`.
void buildStatues(GameContent& c, engine::ObjRef stand);
/// Level-complete panels, level-end booster offers and the gift pack.
void buildLevelEndPanels(GameContent& c);
/// Retry and revive panels and the two quit dialogs.
void buildRetryPanels(GameContent& c);
/// Upgrade, booster and purchase areas, the run-out panel and the connectivity notices.
void buildShopPanels(GameContent& c);
/// Old and new skin panels.
void buildSkinPanels(GameContent& c);
/// Collectable sets and their reward, the building rewards and flags, the level-block
/// progress and the booster missions.
void buildMetaPanels(GameContent& c);
/// The menu spin wheel.
void buildSpinnerPanel(GameContent& c);
/// Settings with the sound and vibration markers.
void buildSettingsPanel(GameContent& c);
/// World leaderboard, nickname dialog and the share notice.
void buildRankPanels(GameContent& c);
/// Start-up "Preparing..." overlay, tutorial panel and main-tutorial hint.
void buildOverlays(GameContent& c);
/// The privacy question, drawn over everything else (the start-up overlay, the tutorial).
void buildConsentDialog(GameContent& c);
/// The panels' show-time behaviours (pop-ins, staged entrances, holds); after every panel.
void buildPanelBehaviours(GameContent& c);

}  // namespace tumbrix::content
