// The panels after a lost level (plain retry, the reward variant, the revive offer) and the
// two quit dialogs (in the game and in the menu).

#include "content/booster_icons.h"
#include "content/gift_panels.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "content/wheel_panels.h"
#include "core/global_variables.h"
#include "economy/reward_button_manager.h"
#include "levels/level_generator.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "ui/continue_enabled.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

std::function<void()> retry() {
    return HubCall::buttons([](GameButtonManager& g) { g.retryWithNoAds(); });
}

std::function<void()> menu() {
    return HubCall::buttons([](GameButtonManager& g) { g.backToMenu(); });
}

void retryAndMenu(GameContent& c, ObjRef card, float y) {
    c.ui.button("retry", card, "RETRY", {-170, y}, {380, 160}, ButtonStyle::green(), retry(), 72);
    c.ui.button("menu", card, "MENU", {230, y}, {260, 160}, ButtonStyle::grey(), menu(), 64);
}

// The plain failure panel: the retry wheel for a video, a shielded retry, retry and menu.
ObjRef buildPlainRetry(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel", c.popupCanvas, "LEVEL FAILED", {940, 1720},
                              ButtonStyle::red(), &card, {0, 10});
    buildRetryWheel(c, card, {0, 180});
    ObjRef shield = c.ui.button(
        "retryWithShieldButton", card, "RETRY + SHIELD", {0, -450}, {700, 150}, ButtonStyle::blue(),
        HubCall::buttons([](GameButtonManager& g) { g.showShieldRetry(); }), 56);
    boosterIcon(c.ui, "icon", shield, {-270, 6}, 100, BoosterIcon::Shield);
    c.ui.videoBadge("ad", shield, {290, 6}, 60);
    hub.retryWithShieldButton = shield;
    ObjRef r = c.ui.button("retryButton", card, "RETRY", {-170, -650}, {380, 150},
                           ButtonStyle::green(), retry(), 72);
    hub.retryButton = r;
    c.ui.button("menu", card, "MENU", {230, -650}, {260, 150}, ButtonStyle::grey(), menu(), 64);
    panel->setActive(false);
    return panel;
}

// The failure panel with two rewards for a video.
ObjRef buildRewardRetry(GameContent& c) {
    auto& rewards = c.get<RewardButtonManager>();
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel2", c.popupCanvas, "LEVEL FAILED", {920, 1050},
                              ButtonStyle::red(), &card, {0, 20});
    c.ui.label("text", card, "Retry with a boost!", 60, {0, 310}, {760, 90}, Palette::textSoft);
    for (int i = 0; i < 2; ++i) {
        ObjRef slot =
            buildRewardSlot(c, i == 0 ? "area1" : "area2", card, {i == 0 ? -200.0f : 200.0f, 40});
        (i == 0 ? rewards.area1 : rewards.area2) = slot;
        auto* button = slot->getComponent<engine::Button>();
        // Every retry panel fills the slots and rebinds them; until then a slot offers the
        // shielded retry.
        button->onClick.add(HubCall::buttons([](GameButtonManager& g) { g.showShieldRetry(); }));
        (i == 0 ? rewards.area1Button : rewards.area2Button) = button;
    }
    RewardIconTemplates icons = buildRewardIconTemplates(c);
    rewards.shieldPrefab = icons.shield;
    rewards.spearPrefab = icons.spear;
    rewards.twSpearPrefab = icons.twSpear;
    rewards.twKnivePrefab = icons.twKnive;
    rewards.musta = icons.musta;
    rewards.protector = icons.protector;
    rewards.protector2 = icons.protector2;
    retryAndMenu(c, card, -320);
    panel->setActive(false);
    return panel;
}

// The offer (heart, countdown and revive button) shrinks away when its ten seconds are up;
// retry and menu stay.
ObjRef buildRevive(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel3", c.popupCanvas, "REVIVE?", {900, 1150},
                              ButtonStyle::green(), &card, {0, 40});
    ObjRef offer = c.ui.rect("offer", card, {0, 60}, {860, 700});
    ObjRef heart = c.ui.rect("heart", offer, {0, 190}, {300, 270});
    c.ui.gradient(heart, "heart", Color::hex(0xff9ab0), Palette::redBottom);
    c.ui.label("lives", heart, "+6", 80, {0, 10}, {200, 110});
    c.ui.label("text", offer, "Most enemies are down. Keep going!", 52, {0, -20}, {800, 90},
               Palette::textSoft);
    ObjRef revive =
        c.ui.button("reviveButton", offer, "REVIVE", {0, -200}, {640, 170}, ButtonStyle::green(),
                    HubCall::buttons([](GameButtonManager& g) { g.reviveAds(); }), 80);
    c.ui.videoBadge("ad", revive, {240, 6}, 64);
    ObjRef clock =
        c.ui.shape("countdown", card, {300, 300}, {130, 130}, "circle", Palette::redBottom);
    ObjRef count = c.ui.label("value", clock, "10", 72, {0, 0}, {120, 110});
    auto* timer = panel->addComponent<ContinueEnabled>();
    timer->countdown = count->getComponent<engine::Text>();
    timer->reviveButton = revive;
    c.ui.button("retry", card, "RETRY", {-170, -370}, {380, 150}, ButtonStyle::blue(), retry(), 64);
    c.ui.button("menu", card, "MENU", {230, -370}, {260, 150}, ButtonStyle::grey(), menu(), 60);
    panel->setActive(false);
    return panel;
}

void buildQuitDialogs(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    ObjRef card;
    ObjRef quit = c.ui.modal("quitpanel", c.overlayCanvas, "LEAVE LEVEL?", {880, 980},
                             ButtonStyle::blue(), &card);
    // Play goes on behind it, so it says nothing of a pause.
    c.ui.label("text", card, "The level keeps running.", 56, {0, 240}, {760, 100},
               Palette::textSoft);
    c.ui.button("playAgain", card, "PLAY AGAIN", {0, 70}, {620, 160}, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.quitEnter(); }), 68);
    c.ui.button("yes", card, "QUIT", {-170, -150}, {330, 150}, ButtonStyle::red(),
                HubCall::buttons([](GameButtonManager& g) { g.quitYes(g.quitpanel); }), 64);
    c.ui.button("no", card, "BACK", {170, -150}, {330, 150}, ButtonStyle::blue(),
                HubCall::buttons([](GameButtonManager& g) { g.quitNo(g.quitpanel); }), 60);
    quit->setActive(false);
    gbm.quitpanel = quit;

    ObjRef mainCard;
    ObjRef quitMain = c.ui.modal("quitpanelMain", c.overlayCanvas, "QUIT GAME", {860, 760},
                                 ButtonStyle::red(), &mainCard);
    c.ui.label("text", mainCard, "Do you really want to quit?", 60, {0, 130}, {760, 100});
    c.ui.button("yes", mainCard, "YES", {-170, -110}, {300, 150}, ButtonStyle::red(),
                HubCall::buttons([](GameButtonManager& g) { g.quitYesMain(); }), 64);
    c.ui.button("no", mainCard, "NO", {170, -110}, {300, 150}, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.quitNoMain(g.quitpanelMain); }), 64);
    quitMain->setActive(false);
    gbm.quitpanelMain = quitMain;
}

}  // namespace

void buildRetryPanels(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef plain = buildPlainRetry(c);
    hub.retryPanel = plain;
    c.levels->retryPanel = plain;
    hub.retryPanel2 = buildRewardRetry(c);
    ObjRef revive = buildRevive(c);
    hub.retryPanel3 = revive;
    c.levels->retryPanel3 = revive;
    buildQuitDialogs(c);
}

}  // namespace tumbrix::content
