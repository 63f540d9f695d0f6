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

// One handler for the plain retry button of all three failure panels, so they can't drift apart in
// what a retry does.
std::function<void()> retry() {
    return HubCall::on(&GameButtonManager::retryWithNoAds);
}

std::function<void()> menu() {
    return HubCall::on(&GameButtonManager::backToMenu);
}

// The pair is centred as a whole, though neither button is: retry covers x from -360 to 20 and
// menu from 100 to 360, so both ends are 360 from the middle. Changing one width means shifting
// both positions.
void retryAndMenu(GameContent& c, ObjRef card, float y) {
    c.ui.button(card, {.name = "retry",
                       .pos = {-170, y},
                       .size = {380, 160},
                       .caption = "RETRY",
                       .fontSize = 72,
                       .style = ButtonStyle::green(),
                       .onClick = retry()});
    c.ui.button(card, {.name = "menu",
                       .pos = {230, y},
                       .size = {260, 160},
                       .caption = "MENU",
                       .fontSize = 64,
                       .style = ButtonStyle::grey(),
                       .onClick = menu()});
}

// The plain failure panel: the retry wheel for a video, a shielded retry, retry and menu. The
// card and its title stay below the score and above the banner.
ObjRef buildPlainRetry(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "retryPanel",
                               .title = "LEVEL FAILED",
                               .cardSize = {940, 1440},
                               .cardPos = {0, -10},
                               .accent = ButtonStyle::red()},
                              &card);
    buildRetryWheel(c, card, {0, 150});
    // Sits between the wheel and the bottom row: it covers y from -340 to -490, and the row below
    // starts at -535, which leaves a gap of 45.
    ObjRef shield =
        c.ui.button(card, {.name = "retryWithShieldButton",
                           .pos = {0, -415},
                           .size = {700, 150},
                           .caption = "RETRY + SHIELD",
                           .fontSize = 56,
                           .style = ButtonStyle::blue(),
                           .onClick = HubCall::on(&GameButtonManager::showShieldRetry)});
    boosterIcon(c.ui, shield,
                {.name = "icon", .pos = {-270, 6}, .size = 100, .kind = BoosterIcon::Shield});
    c.ui.videoBadge(shield, {.name = "ad", .pos = {290, 6}, .size = 60});
    // The hub keeps this button and the retry button below, so other code can reach them without
    // searching the panel. The menu button gets no such reference.
    hub.retryWithShieldButton = shield;
    ObjRef r = c.ui.button(card, {.name = "retryButton",
                                  .pos = {-170, -610},
                                  .size = {380, 150},
                                  .caption = "RETRY",
                                  .fontSize = 72,
                                  .style = ButtonStyle::green(),
                                  .onClick = retry()});
    hub.retryButton = r;
    c.ui.button(card, {.name = "menu",
                       .pos = {230, -610},
                       .size = {260, 150},
                       .caption = "MENU",
                       .fontSize = 64,
                       .style = ButtonStyle::grey(),
                       .onClick = menu()});
    // Built hidden and returned; the caller stores it where the game looks for it.
    panel->setActive(false);
    return panel;
}

// The failure panel with two rewards for a video.
ObjRef buildRewardRetry(GameContent& c) {
    // The reward manager must exist before this panel is built, as its slots, buttons and icon
    // templates are all stored there.
    auto& rewards = c.get<RewardButtonManager>();
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "retryPanel2",
                               .title = "LEVEL FAILED",
                               .cardSize = {920, 1050},
                               .cardPos = {0, 20},
                               .accent = ButtonStyle::red()},
                              &card);
    c.ui.label(card, {.name = "text",
                      .pos = {0, 310},
                      .size = {760, 90},
                      .text = "Retry with a boost!",
                      .fontSize = 60,
                      .color = Palette::textSoft});
    // The first pass builds "area1" at x = -200 and the second "area2" at x = 200. Each stores its
    // slot and its button in the matching pair of fields, so the two choices on i must stay in
    // step.
    for (int i = 0; i < 2; ++i) {
        ObjRef slot =
            buildRewardSlot(c, i == 0 ? "area1" : "area2", card, {i == 0 ? -200.0f : 200.0f, 40});
        (i == 0 ? rewards.area1 : rewards.area2) = slot;
        // Relies on buildRewardSlot putting a Button on the object it returns; the pointer is used
        // on the next statement without a check.
        auto* button = slot->getComponent<engine::Button>();
        // Every retry panel fills the slots and rebinds them; until then a slot offers the
        // shielded retry.
        button->onClick.add(HubCall::on(&GameButtonManager::showShieldRetry));
        (i == 0 ? rewards.area1Button : rewards.area2Button) = button;
    }
    // These are templates for the rewards a slot can show, not icons placed on this panel. Each
    // goes to its own field of the manager, so a new kind of reward needs a template and an
    // assignment here.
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
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "retryPanel3",
                               .title = "REVIVE?",
                               .cardSize = {900, 1150},
                               .cardPos = {0, 40},
                               .accent = ButtonStyle::green()},
                              &card);
    // Groups what belongs to the revive offer, so positions inside are relative to it: the heart's
    // y of 190 is 250 on the card. The offer ends at y = -290, just above the retry and menu
    // buttons, which start at -295.
    ObjRef offer = c.ui.rect(card, {.name = "offer", .pos = {0, 60}, .size = {860, 700}});
    ObjRef heart = c.ui.rect(offer, {.name = "heart", .pos = {0, 190}, .size = {300, 270}});
    c.ui.gradient(heart, "heart", Color::hex(0xff9ab0), Palette::redBottom);
    // The number is fixed text, not read from the revive code. If the lives given by a revive
    // change, this label has to be changed by hand.
    c.ui.label(heart,
               {.name = "lives", .pos = {0, 10}, .size = {200, 110}, .text = "+6", .fontSize = 80});
    c.ui.label(offer, {.name = "text",
                       .pos = {0, -20},
                       .size = {800, 90},
                       .text = "Most enemies are down. Keep going!",
                       .fontSize = 52,
                       .color = Palette::textSoft});
    ObjRef revive = c.ui.button(offer, {.name = "reviveButton",
                                        .pos = {0, -200},
                                        .size = {640, 170},
                                        .caption = "REVIVE",
                                        .fontSize = 80,
                                        .style = ButtonStyle::green(),
                                        .onClick = HubCall::on(&GameButtonManager::reviveAds)});
    c.ui.videoBadge(revive, {.name = "ad", .pos = {240, 6}, .size = 64});
    ObjRef clock = c.ui.shape(card, {.name = "countdown",
                                     .pos = {300, 300},
                                     .size = {130, 130},
                                     .shape = "circle",
                                     .color = Palette::redBottom});
    // The text is only the starting value. The Text component is handed to the timer below, which
    // needs it to show the count.
    ObjRef count =
        c.ui.label(clock, {.name = "value", .size = {120, 110}, .text = "10", .fontSize = 72});
    // The timer sits on the panel itself and works through the two references set here, so the
    // label and the revive button have to be built first.
    auto* timer = panel->addComponent<ContinueEnabled>();
    timer->countdown = count->getComponent<engine::Text>();
    timer->reviveButton = revive;
    // A child of the card and not of the offer, as is the menu button, so both stay usable after
    // the offer has gone.
    c.ui.button(card, {.name = "retry",
                       .pos = {-170, -370},
                       .size = {380, 150},
                       .caption = "RETRY",
                       .fontSize = 64,
                       .style = ButtonStyle::blue(),
                       .onClick = retry()});
    c.ui.button(card, {.name = "menu",
                       .pos = {230, -370},
                       .size = {260, 150},
                       .caption = "MENU",
                       .fontSize = 60,
                       .style = ButtonStyle::grey(),
                       .onClick = menu()});
    panel->setActive(false);
    return panel;
}

// Both dialogs go on the overlay canvas, unlike the failure panels, which are on the popup canvas.
// The button manager must exist, since it keeps both panels and its methods answer the buttons.
void buildQuitDialogs(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    ObjRef card;
    ObjRef quit = c.ui.modal(c.overlayCanvas,
                             {.name = "quitpanel",
                              .title = "LEAVE LEVEL?",
                              .cardSize = {880, 980},
                              .accent = ButtonStyle::blue()},
                             &card);
    // Play goes on behind it, so it says nothing of a pause.
    c.ui.label(card, {.name = "text",
                      .pos = {0, 240},
                      .size = {760, 100},
                      .text = "The level keeps running.",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    c.ui.button(card, {.name = "playAgain",
                       .pos = {0, 70},
                       .size = {620, 160},
                       .caption = "PLAY AGAIN",
                       .fontSize = 68,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&GameButtonManager::quitEnter)});
    // The handler reads the quitpanel field when the button is pressed. It couldn't take the value
    // now, because the field is only set once the whole dialog has been built.
    c.ui.button(
        card, {.name = "yes",
               .pos = {-170, -150},
               .size = {330, 150},
               .caption = "QUIT",
               .fontSize = 64,
               .style = ButtonStyle::red(),
               .onClick = HubCall::buttons([](GameButtonManager& g) { g.quitYes(g.quitpanel); })});
    c.ui.button(card,
                {.name = "no",
                 .pos = {170, -150},
                 .size = {330, 150},
                 .caption = "BACK",
                 .fontSize = 60,
                 .style = ButtonStyle::blue(),
                 .onClick = HubCall::buttons([](GameButtonManager& g) { g.quitNo(g.quitpanel); })});
    quit->setActive(false);
    // From here on the yes and no handlers above have a panel to work on; without this assignment
    // they would pass on whatever the field held before.
    gbm.quitpanel = quit;

    ObjRef mainCard;
    ObjRef quitMain = c.ui.modal(c.overlayCanvas,
                                 {.name = "quitpanelMain",
                                  .title = "QUIT GAME",
                                  .cardSize = {860, 760},
                                  .accent = ButtonStyle::red()},
                                 &mainCard);
    c.ui.label(mainCard, {.name = "text",
                          .pos = {0, 130},
                          .size = {760, 100},
                          .text = "Do you really want to quit?",
                          .fontSize = 60});
    // Unlike the yes button of the in-game dialog, this one calls a method that takes no panel, so
    // it can be bound directly without a lambda.
    c.ui.button(mainCard, {.name = "yes",
                           .pos = {-170, -110},
                           .size = {300, 150},
                           .caption = "YES",
                           .fontSize = 64,
                           .style = ButtonStyle::red(),
                           .onClick = HubCall::on(&GameButtonManager::quitYesMain)});
    // Reads its panel at the time of the press, for the same reason as in the first dialog:
    // quitpanelMain is assigned after the buttons are made.
    c.ui.button(
        mainCard,
        {.name = "no",
         .pos = {170, -110},
         .size = {300, 150},
         .caption = "NO",
         .fontSize = 64,
         .style = ButtonStyle::green(),
         .onClick = HubCall::buttons([](GameButtonManager& g) { g.quitNoMain(g.quitpanelMain); })});
    quitMain->setActive(false);
    gbm.quitpanelMain = quitMain;
}

}  // namespace

// Expects the hub, the level generator and the button manager to be set in the content object
// already, as their pointers are used unchecked.
void buildRetryPanels(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef plain = buildPlainRetry(c);
    hub.retryPanel = plain;
    // The level generator and the hub point to the same panel object, not to two copies. Whoever
    // replaces the panel must update both, or one of them keeps showing the old one.
    c.levels->retryPanel = plain;
    // Only the hub gets the reward variant, while the plain and revive panels also go to the level
    // generator.
    hub.retryPanel2 = buildRewardRetry(c);
    ObjRef revive = buildRevive(c);
    hub.retryPanel3 = revive;
    c.levels->retryPanel3 = revive;
    buildQuitDialogs(c);
}

}  // namespace tumbrix::content
