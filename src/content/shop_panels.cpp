// The booster area, the menu's booster shop, the run-out panel, the in-game fuel
// and booster shops, the "not enough gold" notices and the connectivity notices.

#include "content/booster_icons.h"
#include "content/game_data.h"
#include "content/hub_call.h"
#include "content/mirror_text.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "content/upgrade_panel.h"
#include "core/global_variables.h"
#include "economy/fuel_recover_manager.h"
#include "economy/upgrade_manager.h"
#include "online/internet_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

using Handler = void (GameButtonManager::*)();

// A price tag: a coin and the amount, on the right of a button caption.
void price(GameContent& c, ObjRef button, const std::string& amount, float x) {
    // The coin sits at x and the amount 105 further right, both raised by 6. With x = -90 the
    // amount is placed at 15.
    c.ui.coin(button, {.name = "coin", .pos = {x, 6}, .size = 64});
    c.ui.label(button, {.name = "price",
                        .pos = {x + 105, 6},
                        .size = {140, 80},
                        .text = amount,
                        .fontSize = 56,
                        .color = Palette::goldTop});
}

struct BoosterSlot {
    const char* name;
    BoosterIcon icon;
};

// Table order is screen order: the first three entries fill the top row, the next three the row
// below. The loop in buildBoosterArea runs over a fixed six, so a change in the number of entries
// needs that count and the grid changed too.
const BoosterSlot kBoosters[] = {
    {"spear", BoosterIcon::Spear},         {"twspear", BoosterIcon::TwinSpear},
    {"twinknive", BoosterIcon::TwinKnife}, {"musta", BoosterIcon::Musta},
    {"protector", BoosterIcon::Protector}, {"protector2", BoosterIcon::Protector2},
};

// Builds a hidden modal with a grid of booster slots and a button that leads on to the purchase
// area, then hands the panel to the button manager.
void buildBoosterArea(GameContent& c) {
    const Vec2 size{940, 1200};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "boosterArea",
                               .title = "BOOSTERS",
                               .cardSize = size,
                               .accent = ButtonStyle::purple()},
                              &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeBoosterseArea));
    c.ui.label(card, {.name = "hint",
                      .pos = {0, 400},
                      .size = {820, 80},
                      .text = "Pick one for your next level",
                      .fontSize = 54,
                      .color = Palette::textSoft});
    for (int i = 0; i < 6; ++i) {
        // i % 3 picks the column and the integer division i / 3 the row. Slot 4 gives column 1 and
        // row 1, so x = -280 + 280 = 0 and y = 170 - 320 = -150. Slots of 240 by 290 leave gaps of
        // 40 across and 30 down.
        Vec2 at{-280.0f + 280.0f * float(i % 3), 170.0f - 320.0f * float(i / 3)};
        ObjRef slot = c.ui.rect(card, {.name = kBoosters[i].name, .pos = at, .size = {240, 290}});
        c.ui.image(slot, "rounded", Palette::well, 36);
        boosterIcon(c.ui, slot,
                    {.name = "icon", .pos = {0, 30}, .size = 180, .kind = kBoosters[i].icon});
        // Every slot's label is called count, so the slot's own name from the table is what tells
        // them apart. x0 is the text before a real count is written.
        c.ui.label(slot, {.name = "count",
                          .pos = {0, -105},
                          .size = {200, 70},
                          .text = "x0",
                          .fontSize = 52,
                          .color = Palette::goldTop});
    }
    c.ui.button(card, {.name = "shop",
                       .pos = {0, -470},
                       .size = {520, 150},
                       .caption = "SHOP",
                       .fontSize = 70,
                       .style = ButtonStyle::gold(),
                       .onClick = HubCall::buttons([](GameButtonManager& g) {
                           // Checked and read at press time: purchaseArea is filled by
                           // buildPurchaseArea, which runs after this function. The booster area
                           // is not hidden here, so the press itself leaves it active behind the
                           // shop.
                           if (g.purchaseArea) g.purchaseArea->setActive(true);
                       })});
    panel->setActive(false);
    c.buttons->boosterArea = panel;
}

// One pack offer row: icon, what the pack gives and its gold price, both the figures the
// purchase itself uses.
struct OfferDef {
    std::string name{};
    // Offset within the parent passed to offer, which is a container in the menu shop and the card
    // itself in the level.
    float y = 0;
    BoosterIcon icon = BoosterIcon::Musta;
    std::string caption{};
    // The menu and the in-level shop sell the same packs through different handlers, so the caller
    // passes its own.
    Handler buy = nullptr;
};

void offer(GameContent& c, ObjRef parent, const OfferDef& def) {
    ObjRef row = c.ui.rect(parent, {.name = def.name, .pos = {0, def.y}, .size = {820, 260}});
    c.ui.image(row, "rounded", Palette::well, 40);
    boosterIcon(c.ui, row, {.name = "icon", .pos = {-290, 0}, .size = 200, .kind = def.icon});
    // The amount comes from the shop table at build time: with uses at 3, the caption HAMMER
    // becomes "HAMMER x3". A later change to the table would not alter the text.
    c.ui.label(row, {.name = "text",
                     .pos = {20, 50},
                     .size = {400, 80},
                     .text = def.caption + " x" + std::to_string(c.data.shop.boosterPack.uses),
                     .fontSize = 56});
    // Created without a caption, because the coin and amount added below take its place.
    ObjRef b = c.ui.button(row, {.name = "buy",
                                 .pos = {60, -55},
                                 .size = {320, 120},
                                 .style = ButtonStyle::green(),
                                 .onClick = HubCall::on(def.buy)});
    price(c, b, std::to_string(c.data.shop.boosterPack.price), -90);
}

// Builds the menu's booster shop and leaves three references in the button manager: the offers,
// the notice and the panel.
void buildPurchaseArea(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{920, 1000};
    ObjRef card;
    ObjRef panel = c.ui.modal(
        c.popupCanvas,
        {.name = "purchaseArea", .title = "SHOP", .cardSize = size, .accent = ButtonStyle::gold()},
        &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closePurchaseArea));
    // One parent for both offers gives the manager a single object to show or hide. Its offset of
    // -20 adds to the rows' own, so the upper row at 150 ends up at 130 on the card.
    ObjRef offers =
        c.ui.rect(card, {.name = "goldedPurchases", .pos = {0, -20}, .size = {820, 640}});
    offer(c, offers,
          {.name = "musta",
           .y = 150,
           .icon = BoosterIcon::Musta,
           .caption = "HAMMER",
           .buy = &GameButtonManager::buyMustaWithGoldFromMenu});
    offer(c, offers,
          {.name = "spear",
           .y = -150,
           .icon = BoosterIcon::Spear,
           .caption = "SPEAR",
           .buy = &GameButtonManager::buySpearWithGoldFromMenu});
    gbm.goldedPurchases = offers;
    gbm.notenoughGoldMenu = toast(
        c, card,
        {.name = "notenoughGoldMenu", .text = "NOT ENOUGH GOLD", .accent = ButtonStyle::red()});
    panel->setActive(false);
    gbm.purchaseArea = panel;
}

void buildRunOut(GameContent& c) {
    const Vec2 size{900, 1000};
    ObjRef card;
    ObjRef panel = c.ui.modal(c.popupCanvas,
                              {.name = "runOutPanel",
                               .title = "OUT OF FUEL",
                               .cardSize = size,
                               .accent = ButtonStyle::red()},
                              &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeRunOutPanel));
    c.ui.fuelCan(card, {.name = "can", .pos = {0, 230}, .size = 280});
    c.ui.label(card, {.name = "text",
                      .pos = {0, 20},
                      .size = {700, 80},
                      .text = "Full tank in",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    // The dashes are shown until a time is written into the label. The reference is kept so that
    // MirrorText can be added to the same object as the text.
    ObjRef countdown = c.ui.label(card, {.name = "countdown",
                                         .pos = {0, -70},
                                         .size = {600, 100},
                                         .text = "--:--",
                                         .fontSize = 80,
                                         .color = Palette::goldTop});
    countdown->addComponent<MirrorText>();
    ObjRef refill =
        c.ui.button(card, {.name = "refill",
                           .pos = {0, -290},
                           .size = {640, 170},
                           .caption = "REFILL NOW",
                           .fontSize = 72,
                           .style = ButtonStyle::green(),
                           .onClick = HubCall::on(&GameButtonManager::mainRewardedGasButton)});
    c.ui.videoBadge(refill, {.name = "ad", .pos = {250, 6}, .size = 60});
    panel->setActive(false);
    c.buttons->runOutPanel = panel;
}

// The fuel and booster shops opened from inside a level.
void buildInGameShops(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{900, 1000};
    ObjRef card;
    // Two modals follow, fuel first and then boosters. They share a size but have separate cards,
    // so each set of content must be given its own.
    ObjRef fuel = c.ui.modal(c.popupCanvas,
                             {.name = "ingameBuyFuelPanel",
                              .title = "FUEL",
                              .cardSize = size,
                              .accent = ButtonStyle::red()},
                             &card);
    closeButton(c, card, size, HubCall::on(&GameButtonManager::closeingameBuyFuelPanel));
    c.ui.fuelCan(card, {.name = "can", .pos = {0, 240}, .size = 220});
    c.ui.label(card, {.name = "text",
                      .pos = {0, 70},
                      .size = {700, 80},
                      .text = "Fuel for one level",
                      .fontSize = 56,
                      .color = Palette::textSoft});
    // The tank as it stands, with the cans in reserve.
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    // The manager keeps the slider itself, so it can move the bar without searching the panel. A
    // value of 1 shows a full tank until then.
    upgrade.inGameFuelSlider = c.ui.bar(card, {.name = "tank",
                                               .pos = {40, -40},
                                               .size = {620, 64},
                                               .top = Palette::greenTop,
                                               .bottom = Palette::greenBottom,
                                               .value = 1});
    c.ui.fuelCan(card, {.name = "spare", .pos = {-350, -40}, .size = 90});
    ObjRef cans = c.ui.label(card, {.name = "cans",
                                    .pos = {-300, -75},
                                    .size = {80, 60},
                                    .text = "0",
                                    .fontSize = 48,
                                    .color = Palette::goldTop});
    // The manager gets the Text component, not the object, which lets it write the count directly.
    upgrade.inGameBidonTxt = cans->getComponent<engine::Text>();
    // fuelGoldArea and fuelAdArea occupy the same spot and size, so one must be hidden while the
    // other shows; the gold area is the one left active.
    ObjRef goldArea =
        c.ui.rect(card, {.name = "fuelGoldArea", .pos = {0, -240}, .size = {660, 180}});
    ObjRef gold = c.ui.button(
        goldArea, {.name = "buy",
                   .size = {620, 170},
                   .caption = "FILL",
                   .fontSize = 72,
                   .style = ButtonStyle::green(),
                   .onClick = HubCall::on(&GameButtonManager::inGameRewardedGasButton)});
    // The price is the refill's own, written when it is set at start-up.
    price(c, gold, std::to_string(c.get<UpgradeManager>().fuelPrice), 90);
    // Moves the caption left to make room for the coin at 90 and the amount at 195. The result of
    // find is used at once, so the caption child has to be called label.
    gold->find("label")->setLocalPosition({-120, 8, 0});
    // Works because price has just added a child of that name to the button; the lookup must stay
    // after that call.
    c.get<UpgradeManager>().fuelPriceTxtInGameButtonTM =
        gold->find("price")->getComponent<engine::Text>();
    gbm.fuelGoldArea = goldArea;
    ObjRef adArea = c.ui.rect(card, {.name = "fuelAdArea", .pos = {0, -240}, .size = {660, 180}});
    // Uses the same handler as the gold button, so whatever separates paying from watching has to
    // be decided inside that handler.
    ObjRef ad =
        c.ui.button(adArea, {.name = "watch",
                             .size = {620, 170},
                             .caption = "FILL",
                             .fontSize = 72,
                             .style = ButtonStyle::purple(),
                             .onClick = HubCall::on(&GameButtonManager::inGameRewardedGasButton)});
    c.ui.videoBadge(ad, {.name = "ad", .pos = {200, 6}, .size = 64});
    adArea->setActive(false);
    gbm.fuelAdArea = adArea;
    fuel->setActive(false);
    gbm.ingameBuyFuelPanel = fuel;

    ObjRef shopCard;
    ObjRef shop = c.ui.modal(c.popupCanvas,
                             {.name = "boosterBuyArea",
                              .title = "BOOSTERS",
                              .cardSize = size,
                              .accent = ButtonStyle::purple()},
                             &shopCard);
    closeButton(c, shopCard, size, HubCall::on(&GameButtonManager::closeBoosterBuyPanel));
    offer(c, shopCard,
          {.name = "musta",
           .y = 150,
           .icon = BoosterIcon::Musta,
           .caption = "HAMMER",
           .buy = &GameButtonManager::buyMustaWithGold});
    offer(c, shopCard,
          {.name = "spear",
           .y = -150,
           .icon = BoosterIcon::Spear,
           .caption = "SPEAR",
           .buy = &GameButtonManager::buySpearWithGold});
    // The shop's own notice: its buttons are the ones that can fall short.
    gbm.notenoughGold =
        toast(c, shopCard,
              {.name = "notenoughGold", .text = "NOT ENOUGH GOLD", .accent = ButtonStyle::red()});
    shop->setActive(false);
    gbm.boosterBuyArea = shop;
}

// Builds the two connection notices and stores them in InternetManager, not in the button manager.
// Both start hidden, so showing them is left to later code.
void buildConnectivity(GameContent& c) {
    auto& net = c.get<InternetManager>();
    ObjRef card;
    // No title, close button or other button is added, so nothing wired here lets the player
    // dismiss this notice; code has to hide it.
    ObjRef checking = c.ui.modal(
        c.popupCanvas,
        {.name = "checkingPanel", .cardSize = {760, 420}, .accent = ButtonStyle::blue()}, &card);
    c.ui.label(
        card,
        {.name = "text", .size = {680, 120}, .text = "Checking connection...", .fontSize = 60});
    checking->setActive(false);
    net.checkingPanel = checking;

    ObjRef failCard;
    ObjRef fail = c.ui.modal(c.popupCanvas,
                             {.name = "failPanel",
                              .title = "NO INTERNET",
                              .cardSize = {860, 760},
                              .accent = ButtonStyle::red()},
                             &failCard);
    c.ui.label(failCard, {.name = "text",
                          .pos = {0, 100},
                          .size = {760, 180},
                          .text = "Connect to the internet and try again.",
                          .fontSize = 56,
                          .color = Palette::textSoft});
    // HubCall::on also takes methods of InternetManager, so the press goes to the manager that
    // holds both panels.
    c.ui.button(failCard, {.name = "ok",
                           .pos = {0, -170},
                           .size = {420, 150},
                           .caption = "OK",
                           .fontSize = 72,
                           .style = ButtonStyle::blue(),
                           .onClick = HubCall::on(&InternetManager::hideBoxes)});
    fail->setActive(false);
    net.failPanel = fail;
}

}  // namespace

// The booster area can lead to a shop built after it because that reference is read when the
// button is pressed, by which time all six builders have run.
void buildShopPanels(GameContent& c) {
    buildUpgradeArea(c);
    buildBoosterArea(c);
    buildPurchaseArea(c);
    buildRunOut(c);
    buildInGameShops(c);
    buildConnectivity(c);

    // A template kept by the hub, unlike the two notices above that sit permanently in their shop
    // cards.
    c.hub->notEnoughGoldPrefab = toastTemplate(
        c,
        {.name = "notEnoughGoldPrefab", .text = "NOT ENOUGH GOLD", .accent = ButtonStyle::red()});
    // Pops over the menu's fuel button when a video refilled the tank.
    ObjRef gasUp = c.scene.createTemplate("mainRewardGasUpPrefab");
    // The template is created bare, so its RectTransform is added here, centred and 420 by 140,
    // before the can and the text are placed inside it.
    gasUp->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                        {420, 140});
    c.ui.fuelCan(gasUp, {.name = "can", .pos = {-130, 0}, .size = 110});
    c.ui.label(gasUp, {.name = "text",
                       .pos = {60, 0},
                       .size = {280, 120},
                       .text = "+FUEL",
                       .fontSize = 80,
                       .color = Palette::greenTop});
    c.buttons->mainRewardGasUpPrefab = gasUp;
}

}  // namespace tumbrix::content
