// The booster area, the menu's booster shop, the run-out panel, the in-game fuel
// and booster shops, the "not enough gold" notices and the connectivity notices.

#include "content/booster_icons.h"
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

std::function<void()> on(Handler h) {
    return HubCall::buttons(h);
}

// A price tag: a coin and the amount, on the right of a button caption.
void price(GameContent& c, ObjRef button, const std::string& amount, float x) {
    c.ui.coin("coin", button, {x, 6}, 64);
    c.ui.label("price", button, amount, 56, {x + 105, 6}, {140, 80}, Palette::goldTop);
}

struct BoosterSlot {
    const char* name;
    BoosterIcon icon;
};

const BoosterSlot kBoosters[] = {
    {"spear", BoosterIcon::Spear},         {"twspear", BoosterIcon::TwinSpear},
    {"twinknive", BoosterIcon::TwinKnife}, {"musta", BoosterIcon::Musta},
    {"protector", BoosterIcon::Protector}, {"protector2", BoosterIcon::Protector2},
};

void buildBoosterArea(GameContent& c) {
    const Vec2 size{940, 1200};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("boosterArea", c.popupCanvas, "BOOSTERS", size, ButtonStyle::purple(), &card);
    closeButton(c, card, size, on(&GameButtonManager::closeBoosterseArea));
    c.ui.label("hint", card, "Pick one for your next level", 54, {0, 400}, {820, 80},
               Palette::textSoft);
    for (int i = 0; i < 6; ++i) {
        Vec2 at{-280.0f + 280.0f * float(i % 3), 170.0f - 320.0f * float(i / 3)};
        ObjRef slot = c.ui.rect(kBoosters[i].name, card, at, {240, 290});
        c.ui.image(slot, "rounded", Palette::well, 36);
        boosterIcon(c.ui, "icon", slot, {0, 30}, 180, kBoosters[i].icon);
        c.ui.label("count", slot, "x0", 52, {0, -105}, {200, 70}, Palette::goldTop);
    }
    c.ui.button("shop", card, "SHOP", {0, -470}, {520, 150}, ButtonStyle::gold(),
                HubCall::buttons([](GameButtonManager& g) {
                    if (g.purchaseArea) g.purchaseArea->setActive(true);
                }),
                70);
    panel->setActive(false);
    c.buttons->boosterArea = panel;
}

// One pack offer row: icon, what the pack gives and its gold price, both the figures the
// purchase itself uses.
void offer(GameContent& c, ObjRef parent, const std::string& name, float y, BoosterIcon icon,
           const std::string& caption, Handler buy) {
    ObjRef row = c.ui.rect(name, parent, {0, y}, {820, 260});
    c.ui.image(row, "rounded", Palette::well, 40);
    boosterIcon(c.ui, "icon", row, {-290, 0}, 200, icon);
    c.ui.label("text", row, caption + " x" + std::to_string(GameButtonManager::kPackUses), 56,
               {20, 50}, {400, 80});
    ObjRef b = c.ui.button("buy", row, "", {60, -55}, {320, 120}, ButtonStyle::green(), on(buy));
    price(c, b, std::to_string(GameButtonManager::kPackPrice), -90);
}

void buildPurchaseArea(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{920, 1000};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("purchaseArea", c.popupCanvas, "SHOP", size, ButtonStyle::gold(), &card);
    closeButton(c, card, size, on(&GameButtonManager::closePurchaseArea));
    ObjRef offers = c.ui.rect("goldedPurchases", card, {0, -20}, {820, 640});
    offer(c, offers, "musta", 150, BoosterIcon::Musta, "HAMMER",
          &GameButtonManager::buyMustaWithGoldFromMenu);
    offer(c, offers, "spear", -150, BoosterIcon::Spear, "SPEAR",
          &GameButtonManager::buySpearWithGoldFromMenu);
    gbm.goldedPurchases = offers;
    gbm.notenoughGoldMenu =
        toast(c, "notenoughGoldMenu", card, "NOT ENOUGH GOLD", ButtonStyle::red());
    panel->setActive(false);
    gbm.purchaseArea = panel;
}

void buildRunOut(GameContent& c) {
    const Vec2 size{900, 1000};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("runOutPanel", c.popupCanvas, "OUT OF FUEL", size, ButtonStyle::red(), &card);
    closeButton(c, card, size, on(&GameButtonManager::closeRunOutPanel));
    c.ui.fuelCan("can", card, {0, 230}, 280);
    c.ui.label("text", card, "Full tank in", 56, {0, 20}, {700, 80}, Palette::textSoft);
    ObjRef countdown =
        c.ui.label("countdown", card, "--:--", 80, {0, -70}, {600, 100}, Palette::goldTop);
    countdown->addComponent<MirrorText>();
    ObjRef refill =
        c.ui.button("refill", card, "REFILL NOW", {0, -290}, {640, 170}, ButtonStyle::green(),
                    on(&GameButtonManager::mainRewardedGasButton), 72);
    c.ui.videoBadge("ad", refill, {250, 6}, 60);
    panel->setActive(false);
    c.buttons->runOutPanel = panel;
}

// The fuel and booster shops opened from inside a level.
void buildInGameShops(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    const Vec2 size{900, 1000};
    ObjRef card;
    ObjRef fuel =
        c.ui.modal("ingameBuyFuelPanel", c.popupCanvas, "FUEL", size, ButtonStyle::red(), &card);
    closeButton(c, card, size, on(&GameButtonManager::closeingameBuyFuelPanel));
    c.ui.fuelCan("can", card, {0, 240}, 220);
    c.ui.label("text", card, "Fuel for one level", 56, {0, 70}, {700, 80}, Palette::textSoft);
    // The tank as it stands, with the cans in reserve.
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    upgrade.inGameFuelSlider =
        c.ui.bar("tank", card, {40, -40}, {620, 64}, Palette::greenTop, Palette::greenBottom, 1);
    c.ui.fuelCan("spare", card, {-350, -40}, 90);
    ObjRef cans = c.ui.label("cans", card, "0", 48, {-300, -75}, {80, 60}, Palette::goldTop);
    upgrade.inGameBidonTxt = cans->getComponent<engine::Text>();
    ObjRef goldArea = c.ui.rect("fuelGoldArea", card, {0, -240}, {660, 180});
    ObjRef gold = c.ui.button("buy", goldArea, "FILL", {0, 0}, {620, 170}, ButtonStyle::green(),
                              on(&GameButtonManager::inGameRewardedGasButton), 72);
    // The price is the refill's own, written when it is set at start-up.
    price(c, gold, std::to_string(c.get<UpgradeManager>().fuelPrice), 90);
    gold->find("label")->setLocalPosition({-120, 8, 0});
    c.get<UpgradeManager>().fuelPriceTxtInGameButtonTM =
        gold->find("price")->getComponent<engine::Text>();
    gbm.fuelGoldArea = goldArea;
    ObjRef adArea = c.ui.rect("fuelAdArea", card, {0, -240}, {660, 180});
    ObjRef ad = c.ui.button("watch", adArea, "FILL", {0, 0}, {620, 170}, ButtonStyle::purple(),
                            on(&GameButtonManager::inGameRewardedGasButton), 72);
    c.ui.videoBadge("ad", ad, {200, 6}, 64);
    adArea->setActive(false);
    gbm.fuelAdArea = adArea;
    gbm.notenoughGold = toast(c, "notenoughGold", card, "NOT ENOUGH GOLD", ButtonStyle::red());
    fuel->setActive(false);
    gbm.ingameBuyFuelPanel = fuel;

    ObjRef shopCard;
    ObjRef shop = c.ui.modal("boosterBuyArea", c.popupCanvas, "BOOSTERS", size,
                             ButtonStyle::purple(), &shopCard);
    closeButton(c, shopCard, size, on(&GameButtonManager::closeBoosterBuyPanel));
    offer(c, shopCard, "musta", 150, BoosterIcon::Musta, "HAMMER",
          &GameButtonManager::buyMustaWithGold);
    offer(c, shopCard, "spear", -150, BoosterIcon::Spear, "SPEAR",
          &GameButtonManager::buySpearWithGold);
    shop->setActive(false);
    gbm.boosterBuyArea = shop;
}

void buildConnectivity(GameContent& c) {
    auto& net = c.get<InternetManager>();
    ObjRef card;
    ObjRef checking =
        c.ui.modal("checkingPanel", c.popupCanvas, "", {760, 420}, ButtonStyle::blue(), &card);
    c.ui.label("text", card, "Checking connection...", 60, {0, 0}, {680, 120});
    checking->setActive(false);
    net.checkingPanel = checking;

    ObjRef failCard;
    ObjRef fail = c.ui.modal("failPanel", c.popupCanvas, "NO INTERNET", {860, 760},
                             ButtonStyle::red(), &failCard);
    c.ui.label("text", failCard, "Connect to the internet and try again.", 56, {0, 100}, {760, 180},
               Palette::textSoft);
    c.ui.button("ok", failCard, "OK", {0, -170}, {420, 150}, ButtonStyle::blue(),
                HubCall::manager<InternetManager>(&GlobalVariables::internetManager,
                                                  [](InternetManager& i) { i.hideBoxes(); }),
                72);
    fail->setActive(false);
    net.failPanel = fail;
}

}  // namespace

void buildShopPanels(GameContent& c) {
    buildUpgradeArea(c);
    buildBoosterArea(c);
    buildPurchaseArea(c);
    buildRunOut(c);
    buildInGameShops(c);
    buildConnectivity(c);

    c.hub->notEnoughGoldPrefab =
        toastTemplate(c, "notEnoughGoldPrefab", "NOT ENOUGH GOLD", ButtonStyle::red());
    // Pops over the menu's fuel button when a video refilled the tank.
    ObjRef gasUp = c.scene.createTemplate("mainRewardGasUpPrefab");
    gasUp->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                        {420, 140});
    c.ui.fuelCan("can", gasUp, {-130, 0}, 110);
    c.ui.label("text", gasUp, "+FUEL", 80, {60, 0}, {280, 120}, Palette::greenTop);
    c.buttons->mainRewardGasUpPrefab = gasUp;
}

}  // namespace tumbrix::content
