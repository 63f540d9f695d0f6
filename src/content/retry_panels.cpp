// The panels after a lost level (plain retry, the reward variant, the revive offer) and the
// two quit dialogs (in the game and in the menu).

#include "content/booster_icons.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "economy/reward_button_manager.h"
#include "levels/level_generator.h"
#include "platform/button.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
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

// The cracked ball of a lost level.
void brokenBall(GameContent& c, ObjRef card, float y) {
    ObjRef ball = c.ui.rect("ball", card, {0, y}, {260, 260});
    c.ui.gradient(c.ui.rect("left", ball, {-22, 0}, {200, 240}), "circle", Color::white(),
                  Palette::cyan);
    c.ui.gradient(c.ui.rect("right", ball, {48, -12}, {150, 190}), "circle", Color::hex(0xd8fffc),
                  Palette::blueTop);
    c.ui.shape("crack", ball, {18, 0}, {26, 250}, "diamond", Palette::outline);
}

void retryAndMenu(GameContent& c, ObjRef card, float y) {
    c.ui.button("retry", card, "RETRY", {-170, y}, {380, 160}, ButtonStyle::green(), retry(), 72);
    c.ui.button("menu", card, "MENU", {230, y}, {260, 160}, ButtonStyle::grey(), menu(), 64);
}

ObjRef buildPlainRetry(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel", c.popupCanvas, "LEVEL FAILED", {900, 1100},
                              ButtonStyle::red(), &card, {0, 40});
    brokenBall(c, card, 250);
    c.ui.label("text", card, "So close! Try again.", 60, {0, 40}, {760, 90}, Palette::textSoft);
    ObjRef shield = c.ui.button(
        "retryWithShieldButton", card, "RETRY + SHIELD", {0, -130}, {700, 160}, ButtonStyle::blue(),
        HubCall::buttons([](GameButtonManager& g) { g.showShieldRetry(); }), 64);
    c.ui.videoBadge("ad", shield, {290, 6}, 60);
    hub.retryWithShieldButton = shield;
    ObjRef r = c.ui.button("retryButton", card, "RETRY", {-170, -350}, {380, 160},
                           ButtonStyle::green(), retry(), 72);
    hub.retryButton = r;
    c.ui.button("menu", card, "MENU", {230, -350}, {260, 160}, ButtonStyle::grey(), menu(), 64);
    panel->setActive(false);
    return panel;
}

// A UI icon template the reward slots copy in.
ObjRef iconTemplate(GameContent& c, const std::string& name, BoosterIcon kind) {
    ObjRef t = c.scene.createTemplate(name);
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180});
    boosterIcon(c.ui, "icon", t, {0, 0}, 180, kind);
    return t;
}

// A reward slot: its button ("thearea") and the place its icon goes ("item").
ObjRef rewardSlot(GameContent& c, const std::string& name, ObjRef card, Vec2 pos,
                  engine::Ref<engine::Button>& button) {
    ObjRef slot = c.ui.rect(name, card, pos, {360, 380});
    ObjRef area =
        c.ui.button("thearea", slot, "", {0, 0}, {360, 380}, ButtonStyle::purple(), nullptr);
    c.ui.rect("item", slot, {0, 40}, {180, 180});
    c.ui.videoBadge("ad", slot, {0, -120}, 70);
    button = area->getComponent<engine::Button>();
    return slot;
}

// The failure panel with two rewards for a video.
ObjRef buildRewardRetry(GameContent& c) {
    auto& rewards = c.get<RewardButtonManager>();
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel2", c.popupCanvas, "LEVEL FAILED", {920, 1200},
                              ButtonStyle::red(), &card, {0, 40});
    c.ui.label("text", card, "Retry with a boost!", 60, {0, 360}, {760, 90}, Palette::textSoft);
    rewards.area1 = rewardSlot(c, "area1", card, {-200, 90}, rewards.area1Button);
    rewards.area2 = rewardSlot(c, "area2", card, {200, 90}, rewards.area2Button);
    rewards.shieldPrefab = iconTemplate(c, "shieldIcon", BoosterIcon::Shield);
    rewards.spearPrefab = iconTemplate(c, "spearIcon", BoosterIcon::Spear);
    rewards.twSpearPrefab = iconTemplate(c, "twSpearIcon", BoosterIcon::TwinSpear);
    rewards.twKnivePrefab = iconTemplate(c, "twKniveIcon", BoosterIcon::TwinKnife);
    rewards.musta = iconTemplate(c, "mustaIcon", BoosterIcon::Musta);
    rewards.protector = iconTemplate(c, "protectorIcon", BoosterIcon::Protector);
    rewards.protector2 = iconTemplate(c, "protector2Icon", BoosterIcon::Protector2);
    retryAndMenu(c, card, -380);
    panel->setActive(false);
    return panel;
}

ObjRef buildRevive(GameContent& c) {
    ObjRef card;
    ObjRef panel = c.ui.modal("retryPanel3", c.popupCanvas, "REVIVE?", {900, 1150},
                              ButtonStyle::green(), &card, {0, 40});
    ObjRef heart = c.ui.rect("heart", card, {0, 250}, {300, 270});
    c.ui.gradient(heart, "heart", Color::hex(0xff9ab0), Palette::redBottom);
    c.ui.label("lives", heart, "+6", 80, {0, 10}, {200, 110});
    c.ui.label("text", card, "Most enemies are down. Keep going!", 52, {0, 40}, {800, 90},
               Palette::textSoft);
    ObjRef revive =
        c.ui.button("reviveButton", card, "REVIVE", {0, -140}, {640, 170}, ButtonStyle::green(),
                    HubCall::buttons([](GameButtonManager& g) { g.reviveAds(); }), 80);
    c.ui.videoBadge("ad", revive, {240, 6}, 64);
    c.ui.button("retry", card, "RETRY", {-170, -370}, {380, 150}, ButtonStyle::blue(), retry(), 64);
    c.ui.button("menu", card, "MENU", {230, -370}, {260, 150}, ButtonStyle::grey(), menu(), 60);
    panel->setActive(false);
    return panel;
}

void buildQuitDialogs(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    ObjRef card;
    ObjRef quit =
        c.ui.modal("quitpanel", c.overlayCanvas, "PAUSED", {880, 980}, ButtonStyle::blue(), &card);
    c.ui.label("text", card, "Leave this level?", 64, {0, 240}, {760, 100});
    c.ui.button("playAgain", card, "PLAY AGAIN", {0, 70}, {620, 160}, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.quitEnter(); }), 68);
    c.ui.button("yes", card, "QUIT", {-170, -150}, {330, 150}, ButtonStyle::red(),
                HubCall::buttons([](GameButtonManager& g) { g.quitYes(g.quitpanel); }), 64);
    c.ui.button("no", card, "RESUME", {170, -150}, {330, 150}, ButtonStyle::blue(),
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
