// The show-time behaviours of the panels: pop-ins, the staged level-complete entrances, the
// held-back "No, thanks", the coin-burst reset, the fuel warning and the level start bar that
// freezes the ball until the player touches the field.

#include <initializer_list>

#include "combat/player_move_controller.h"
#include "content/level_start_bar_dismiss.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "device/local_notification_manager.h"
#include "economy/skin_manager.h"
#include "economy/upgrade_manager.h"
#include "levels/level_generator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"
#include "ui/fuel_alert_checker.h"
#include "ui/game_button_manager.h"
#include "ui/level_comp3_anim.h"
#include "ui/level_comp4_anim.h"
#include "ui/level_end_enabled.h"
#include "ui/open_anim.h"
#include "ui/open_skin_init.h"
#include "ui/panel_object_controller.h"

namespace tumbrix::content {

using engine::ObjRef;
using engine::Shape;

namespace {

// An empty panel gives an empty reference, so callers test one result for both a missing panel and
// a missing card.
ObjRef cardOf(const ObjRef& panel) {
    return panel ? panel->find("card") : ObjRef{};
}

// The animation goes on the card, not on the panel around it. Unset panels and panels without a
// card are skipped, so the list may name either.
void popIn(std::initializer_list<ObjRef> panels) {
    for (const ObjRef& p : panels)
        if (ObjRef card = cardOf(p)) card->addComponent<OpenAnim>();
}

// The level-end panels start clean: last bursts gone, the mid task set up.
void levelEndReset(std::initializer_list<ObjRef> panels) {
    // The component goes on the panel itself, so unlike popIn this also works for a panel that has
    // no card.
    for (const ObjRef& p : panels)
        if (p) p->addComponent<PanelObjectController>()->useGeneric = false;
}

// Level-block progress of the gift-pack flow: a full bar with its goal star.
ObjRef progressArea(GameContent& c, ObjRef card, float y) {
    ObjRef area = c.ui.rect(card, {.name = "progressArea", .pos = {0, y}, .size = {700, 60}});
    // The bar spans x -330 to 270 (600 wide around -30) and the star 285 to 355 (70 wide around
    // 320), which leaves a gap of 15 between them.
    c.ui.bar(area, {.name = "blocks",
                    .pos = {-30, 0},
                    .size = {600, 40},
                    .top = Palette::greenTop,
                    .bottom = Palette::greenBottom,
                    .value = 1});
    c.ui.star(area, {.name = "goal", .pos = {320, 0}, .size = 70, .color = Palette::goldBottom});
    // Hidden from the start; the caller hands the returned reference to the entrance animation.
    area->setActive(false);
    return area;
}

// Wires the animation to parts of the card found by name, so renaming a part where the card is
// built means renaming it here too.
void stageOrdinary(GameContent& c, ObjRef panel, bool plus) {
    ObjRef card = cardOf(panel);
    // Leaving before addComponent matters: a panel without a card gets no animation at all, rather
    // than one with empty references.
    if (!card) return;
    auto* anim = panel->addComponent<LevelComp3Anim>();
    anim->plus = plus;
    // The plus card has its bar at 610 instead of 555, and it alone passes on a skinProgress part.
    anim->progressArea = progressArea(c, card, plus ? 610 : 555);
    anim->skinProgress = plus ? card->find("skinProgress") : ObjRef{};
    anim->earnedPanel = card->find("earnings");
    anim->multiplierPanel = card->find("multiplierPanel");
    anim->multiplierButton = card->find("multiplierButton");
    anim->continueButton = card->find("continue");
    // The cursor lies inside the multiplier panel, so it is looked up there, and stays empty if
    // that panel is missing.
    anim->cursor = anim->multiplierPanel ? anim->multiplierPanel->find("cursor") : ObjRef{};
}

// The rank panel's parts sit one level down, inside the earnings and rank groups; each group is
// checked before its children are looked up, so a missing group leaves those references empty.
void stageRank(ObjRef panel) {
    ObjRef card = cardOf(panel);
    if (!card) return;
    auto* anim = panel->addComponent<LevelComp4Anim>();
    ObjRef earnings = card->find("earnings");
    ObjRef rank = card->find("rank");
    anim->earnedVal = earnings ? earnings->find("amount") : ObjRef{};
    anim->goldIcon = earnings ? earnings->find("coin") : ObjRef{};
    // This is the whole earnings group, which contains earnedVal and goldIcon; hiding it hides
    // them too, even when they are active themselves.
    anim->earnedText = earnings;
    anim->rankVal = rank ? rank->find("value") : ObjRef{};
    anim->rankIcon = rank ? rank->find("rankUp") : ObjRef{};
    anim->rankText = rank ? rank->find("caption") : ObjRef{};
    anim->continueBut = card->find("continue");
    // Looked up once here, and null when the card has no rank value, so the pointer needs a check
    // before use.
    anim->rankTextVal = anim->rankVal ? anim->rankVal->getComponent<engine::Text>() : nullptr;
}

// "No, thanks" of a booster offer comes a moment after the offer.
void holdNoThanks(ObjRef panel) {
    ObjRef card = panel ? panel->find("card") : ObjRef{};
    if (!card) return;
    // The component's continueButton slot is given the refusal button here, since that is the one
    // to hold back on these panels.
    panel->addComponent<LevelEndEnabled>()->continueButton = card->find("noThanks");
}

void buildNotificationToast(GameContent& c) {
    ObjRef toast = c.ui.rect(
        c.overlayCanvas,
        {.name = "notificationToast", .pos = {0, -230}, .size = {960, 200}, .anchor = {0.5f, 1}});
    c.ui.image(toast, Shape::RoundedRect, Palette::well.withAlpha(0.95f), 50);
    c.ui.fuelCan(toast, {.name = "can", .pos = {-380, 0}, .size = 110});
    c.ui.label(toast, {.name = "title",
                       .pos = {60, 50},
                       .size = {760, 60},
                       .text = LocalNotificationManager::kTitle,
                       .fontSize = 48,
                       .color = Palette::goldTop});
    c.ui.label(toast,
               {.name = "text", .pos = {60, -25}, .size = {780, 100}, .text = "", .fontSize = 48});
    toast->setActive(false);
    c.get<LocalNotificationManager>().notificationToast = toast;
}

}  // namespace

void buildPanelBehaviours(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    GameButtonManager& gbm = *c.buttons;
    LevelGenerator& lg = *c.levels;

    stageOrdinary(c, lg.levelCompPanel3, false);
    stageOrdinary(c, lg.levelCompPanel3plus, true);
    stageRank(lg.levelCompPanel4);
    levelEndReset({lg.levelCompPanel, lg.levelCompPanel2, lg.levelCompPanel3,
                   lg.levelCompPanel3plus, lg.levelCompPanel4});
    holdNoThanks(hub.levelEndBooster);
    holdNoThanks(hub.levelEndBooster2);
    popIn({lg.levelCompPanel, lg.levelCompPanel2, lg.levelCompPanel3, lg.levelCompPanel3plus,
           lg.levelCompPanel4, lg.restartPanel, hub.levelEndBooster, hub.levelEndBooster2,
           hub.giftPackPanel, hub.retryPanel, hub.retryPanel2, hub.retryPanel3, gbm.quitpanel,
           gbm.ingameBuyFuelPanel, gbm.boosterBuyArea, gbm.purchaseArea, gbm.runOutPanel});

    if (gbm.newSkinPanel) gbm.newSkinPanel->addComponent<OpenSkinInit>();
    if (gbm.fuelGButton) gbm.fuelGButton->addComponent<FuelAlertChecker>();

    // The start bar holds the ball until the first touch on the field sends it away (see
    // LevelStartBarDismiss).
    if (ObjRef bar = hub.levelStartBar) {
        bar->addComponent<PlayerMoveController>()->letMoveOnDisable = true;
        bar->addComponent<LevelStartBarDismiss>();
    }
    // The in-game dialogs hold it too while they are up, and so does the skin offer that may
    // come up as a level begins.
    for (const ObjRef& panel :
         {gbm.quitpanel, gbm.boosterBuyArea, c.get<SkinManager>().levelEndBoosterSkin})
        if (panel) panel->addComponent<PlayerMoveController>()->letMoveOnDisable = true;

    buildNotificationToast(c);
}

}  // namespace tumbrix::content
