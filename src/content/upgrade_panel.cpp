#include "content/upgrade_panel.h"

#include <string>

#include "combat/armor_manager.h"
#include "content/booster_icons.h"
#include "content/gift_panels.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/skin_looks.h"
#include "content/skin_showcase.h"
#include "core/global_variables.h"
#include "economy/booster_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/upgrade_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"
#include "ui/upgrade_area_enabled.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

constexpr Vec2 kCardSize{960, 1700};
constexpr int kSlots = 4;
constexpr float kTileW = 160;
constexpr float kTileH = 200;

std::function<void()> upgrades(void (UpgradeManager::*op)()) {
    return HubCall::manager<UpgradeManager>(&GlobalVariables::upgradeManager,
                                            [op](UpgradeManager& u) { (u.*op)(); });
}

std::function<void()> boosters(void (BoosterManager::*op)()) {
    return HubCall::manager<BoosterManager>(&GlobalVariables::boosterManager,
                                            [op](BoosterManager& b) { (b.*op)(); });
}

// Vertical places of the blocks; the two layouts order them differently.
struct Layout {
    float character;
    float armorSwitch;
    float fuel;
    float boosters;
};

constexpr Layout kDefaultLayout{470, 215, 20, -430};
constexpr Layout kNewLayout{120, -135, -330, 470};

// A ring tinted like the plate the ball wears at that level, so menu and play agree.
Color plateTint(int level) {
    float t = float(level - 2) / 12.0f;
    return engine::lerp(Color::hex(0x9aa7c7), Palette::goldTop, t);
}

// A pressable tile whose own image is the tint the booster row colours (white, or green for
// the chosen armor).
ObjRef tile(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos,
            std::function<void()> onClick) {
    ObjRef t = c.ui.rect(name, parent, pos, {kTileW, kTileH});
    engine::Image* face = c.ui.image(t, "rounded", Color::white(), 30);
    face->raycastTarget = true;
    auto* button = t->addComponent<engine::Button>();
    button->pressedScale = 0.94f;
    if (onClick) button->onClick.add(std::move(onClick));
    c.ui.gradient(c.ui.stretched("shade", t, 8), "rounded", Palette::cardTop.withAlpha(0.55f),
                  Palette::navy.withAlpha(0.9f), 24);
    return t;
}

void buildCharacter(GameContent& c, ObjRef panel, float y, std::vector<Armor>& entries,
                    ObjRef& defaultItem) {
    ObjRef area = c.ui.rect("characterarea", panel, {0, y}, {880, 400});
    c.ui.image(area, "rounded", Palette::well.withAlpha(0.7f), 40);

    ObjRef hero = c.ui.rect("hero", area, {-220, 0}, {360, 360});
    c.ui.gradient(c.ui.rect("glow", hero, {0, 0}, {360, 360}), "circle",
                  Palette::blueTop.withAlpha(0.35f), Palette::purpleBottom.withAlpha(0));
    // The ball in the chosen skin.
    ObjRef ball = c.ui.rect("ball", hero, {0, 0}, {190, 190});
    for (const SkinLook& look : c.data.skins) skinPicture(c, look.key, ball, look, {0, 0}, 190);
    ball->addComponent<SkinShowcase>();
    ObjRef bare = c.ui.rect("noarmor", hero, {0, 0}, {230, 230});
    c.ui.image(bare, "ring", Palette::greyTop.withAlpha(0.6f))->thickness = 6;
    defaultItem = bare;
    for (Armor& entry : entries) {
        ObjRef ring =
            c.ui.rect("armor" + std::to_string(entry.charLevel), hero, {0, 0}, {240, 240});
        c.ui.image(ring, "ring", plateTint(entry.charLevel))->thickness =
            10.0f + 2.2f * float(entry.charLevel);
        ring->setActive(false);
        entry.menuPrefab = ring;
    }
    ObjRef focus = c.ui.rect("Frame_Focus", area, {-220, 0}, {340, 340});
    c.ui.image(focus, "ring", Color::white())->thickness = 8;

    ObjRef level = c.ui.rect("level", area, {200, 110}, {380, 110});
    c.ui.text(c.ui.stretched("text", level), "LVL 1", 84, Palette::goldTop);

    ObjRef up = c.ui.button("upgradebutton", area, "UPGRADE", {200, -75}, {390, 190},
                            ButtonStyle::orange(), upgrades(&UpgradeManager::upgrade), 56);
    up->find("label")->getComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f},
                                                                    {0, 38}, {360, 80});
    c.ui.coin("coin", up, {-70, -40}, 58);
    c.ui.label("gold", up, "500", 56, {40, -40}, {180, 70}, Palette::goldTop);
}

// The armor switch: its first child is its caption.
void buildArmorSwitch(GameContent& c, ObjRef panel, float y, UpgradeManager& upgrade) {
    ObjRef sw = c.ui.rect("disableButton", panel, {0, y}, {560, 96});
    engine::Image* face = c.ui.image(sw, "rounded", Palette::blueLip, 48);
    face->raycastTarget = true;
    auto* button = sw->addComponent<engine::Button>();
    button->pressedScale = 0.95f;
    button->onClick.add(upgrades(&UpgradeManager::enableDisableArmorButton));
    c.ui.text(c.ui.stretched("label", sw, 8), "DISABLE ARMOR", 50, Palette::text);
    upgrade.disableButton = sw;

    // Nothing to switch before the first armor.
    ObjRef block = c.ui.rect("blockButtons", panel, {0, y}, {580, 110});
    c.ui.image(block, "rounded", Palette::well, 50)->raycastTarget = true;
    c.ui.text(c.ui.stretched("label", block, 8), "ARMOR FROM LVL 2", 48, Palette::textSoft);
    upgrade.blockButtons = block;
}

void buildFuel(GameContent& c, ObjRef panel, float y, UpgradeManager& upgrade,
               FuelRecoverManager& recover, bool wireCountdown) {
    ObjRef fuel = c.ui.rect("fuel", panel, {0, y + 40}, {880, 120});
    c.ui.fuelCan("can", fuel, {-380, 0}, 100);
    ObjRef badge = c.ui.shape("badge", fuel, {-330, -38}, {64, 64}, "circle", Palette::redBottom);
    (void)badge;
    c.ui.label("bidon2", fuel, "0", 48, {-330, -38}, {64, 64});
    c.ui.bar("fuelslider", panel, {50, y + 40}, {620, 64}, Palette::greenTop, Palette::greenBottom,
             1);
    ObjRef empty =
        c.ui.shape("nofuel", fuel, {50, 0}, {220, 70}, "rounded", Palette::redBottom, 30);
    c.ui.label("text", empty, "EMPTY", 48, {0, 0}, {200, 60});
    empty->setActive(false);

    ObjRef tag = c.ui.rect("fuelup", panel, {-250, y - 100}, {320, 110});
    c.ui.label("caption", tag, "REFILL", 48, {0, 32}, {300, 50}, Palette::textSoft);
    c.ui.coin("coin", tag, {-60, -18}, 56);
    c.ui.label("gold", tag, "1000", 52, {40, -18}, {160, 64}, Palette::goldTop);

    ObjRef buy = c.ui.button("getfuel", panel, "FILL UP", {170, y - 100}, {460, 140},
                             ButtonStyle::green(), upgrades(&UpgradeManager::purchaseFuel), 60);
    (void)buy;
    ObjRef ad = c.ui.button("getfuelbyads", panel, "FILL UP", {170, y - 100}, {460, 140},
                            ButtonStyle::purple(), upgrades(&UpgradeManager::fuelByAd), 60);
    ad->find("label")->setLocalPosition({-40, 8, 0});
    c.ui.videoBadge("ad", ad, {160, 6}, 60);
    ad->setActive(false);

    ObjRef need = c.ui.rect("needfuelpanel", panel, {0, y - 215}, {880, 80});
    ObjRef needText = c.ui.label("needfuel", need, "No fuel: the armor stays off", 48, {0, 0},
                                 {860, 70}, Palette::redTop);
    needText->setActive(false);
    ObjRef countdown = c.ui.rect("recoverfuelcountdown", panel, {0, y - 215}, {880, 80});
    c.ui.label("caption", countdown, "Free fuel in", 48, {-120, 0}, {400, 70}, Palette::textSoft);
    ObjRef clock =
        c.ui.label("time", countdown, "-:-:-", 48, {170, 0}, {260, 70}, Palette::goldTop);
    countdown->setActive(false);
    if (wireCountdown) recover.countDownText = clock->getComponent<engine::Text>();

    // The tank means nothing before the first armor.
    ObjRef block = c.ui.rect("fuelupBlock", panel, {0, y - 20}, {900, 300});
    c.ui.image(block, "rounded", Palette::well, 40)->raycastTarget = true;
    c.ui.fuelCan("can", block, {-250, 0}, 110);
    c.ui.label("text", block, "FUEL FROM LVL 2", 56, {60, 0}, {560, 90}, Palette::textSoft);
    upgrade.fuelupBlock = block;
}

void buildBoosterRow(GameContent& c, ObjRef panel, float y, std::vector<ObjRef>& slots,
                     ObjRef& defaultArea) {
    c.ui.label("boostersTitle", panel, "PICK A BOOST", 48, {0, y + 150}, {700, 70},
               Palette::textSoft);
    ObjRef row = c.ui.rect("boosterRow", panel, {0, y}, {900, 220});

    ObjRef armor = tile(c, "defaultArea", row, {-355, 0}, boosters(&BoosterManager::selectDefault));
    ObjRef ring = c.ui.rect("ring", armor, {0, 20}, {100, 100});
    c.ui.image(ring, "ring", Palette::goldTop)->thickness = 16;
    c.ui.gradient(c.ui.rect("ball", armor, {0, 20}, {64, 64}), "circle", Color::white(),
                  Palette::cyan);
    c.ui.label("text", armor, "ARMOR", 48, {0, -62}, {150, 50});
    defaultArea = armor;

    slots.clear();
    for (int i = 0; i < kSlots; ++i) {
        ObjRef frame = c.ui.rect("slot" + std::to_string(i + 1), row,
                                 {-170.0f + 178.0f * float(i), 0}, {kTileW + 12, kTileH + 12});
        c.ui.image(frame, "rounded", Palette::well, 34);
        ObjRef slot = tile(c, "boosterSlot", frame, {0, 0}, nullptr);
        ObjRef item = c.ui.rect("item", slot, {0, 18}, {126, 126});
        item->setLocalScale({0.7f, 0.7f, 1});
        c.ui.stretched("thearea", slot);
        ObjRef count = c.ui.label("text", slot, "0", 48, {0, -70}, {140, 50}, Palette::goldTop);
        count->setActive(false);
        ObjRef focus = c.ui.rect("focus", slot, {0, 0}, {kTileW + 6, kTileH + 6});
        c.ui.image(focus, "rounded", Palette::goldTop, 32)->thickness = 8;
        focus->setActive(false);
        slots.push_back(slot);
    }
}

void buildStartButtons(GameContent& c, ObjRef panel) {
    const Vec2 at{0, -700};
    const Vec2 size{640, 170};
    c.ui.button("StartButton", panel, "START", at, size, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.backAndStart(); }), 84);
    ObjRef next = c.ui.button("StartButtonNL", panel, "NEXT LEVEL", at, size, ButtonStyle::green(),
                              HubCall::buttons([](GameButtonManager& g) { g.nextLevel(0); }), 76);
    next->setActive(false);
    ObjRef inGame = c.ui.button(
        "StartButtonGP", panel, "CONTINUE", at, size, ButtonStyle::green(),
        HubCall::buttons([](GameButtonManager& g) { g.continueButtonInGameBoosterArea(); }), 76);
    inGame->setActive(false);
}

ObjRef buildLayout(GameContent& c, ObjRef card, const std::string& name, const Layout& at,
                   std::vector<Armor>& armors, ObjRef& defaultMenuItem, std::vector<ObjRef>& slots,
                   ObjRef& defaultArea, bool wireCountdown) {
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    ObjRef panel = c.ui.stretched(name, card);
    buildCharacter(c, panel, at.character, armors, defaultMenuItem);
    buildArmorSwitch(c, panel, at.armorSwitch, upgrade);
    buildFuel(c, panel, at.fuel, upgrade, c.get<FuelRecoverManager>(), wireCountdown);
    buildBoosterRow(c, panel, at.boosters, slots, defaultArea);
    buildStartButtons(c, panel);
    return panel;
}

// Half-size art: the row shows it at twice its size.
ObjRef plusTemplate(GameContent& c) {
    ObjRef t = c.scene.createTemplate("plusArea");
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    c.ui.shape("ring", t, {0, 0}, {60, 60}, "circle", Palette::navyLight);
    c.ui.shape("h", t, {0, 0}, {34, 8}, "rounded", Palette::textSoft, 4);
    c.ui.shape("v", t, {0, 0}, {8, 34}, "rounded", Palette::textSoft, 4);
    return t;
}

void wireBoosterIcons(GameContent& c, BoosterManager& b) {
    RewardIconTemplates icons = buildRewardIconTemplates(c);
    b.spearPrefab = icons.spear;
    b.twSpearPrefab = icons.twSpear;
    b.twKnivePrefab = icons.twKnive;
    b.musta = icons.musta;
    b.protector = icons.protector;
    b.protector2 = icons.protector2;
    b.plusArea = plusTemplate(c);
}

}  // namespace

void buildUpgradeArea(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    BoosterManager& booster = c.get<BoosterManager>();
    ArmorManager& armor = c.get<ArmorManager>();
    ObjRef card;
    ObjRef area = c.ui.modal("upgradeArea", c.popupCanvas, "GET READY", kCardSize,
                             ButtonStyle::orange(), &card, {0, -20});
    // Closing leaves the area the way its shown start button would, so a player who came
    // from a finished level or from inside a level is never left without a way on.
    closeButton(c, card, kCardSize, HubCall::buttons([](GameButtonManager& g) {
                    UpgradeManager* u = GlobalVariables::instance->upgradeManager;
                    if (u && u->startButtonNextLevel && u->startButtonNextLevel->activeSelf())
                        g.nextLevel(0);
                    else if (u && u->startButtonInGame && u->startButtonInGame->activeSelf())
                        g.continueButtonInGameBoosterArea();
                    else {
                        g.closeUpgradeArea();
                        // Opened by the menu's start, which put the menu away: bring it back.
                        if (g.startPanel && !g.startPanel->activeSelf())
                            g.startPanel->setActive(true);
                    }
                }));

    upgrade.panelDefault =
        buildLayout(c, card, "panelDefault", kDefaultLayout, armor.armors, armor.defaultMenuItem,
                    booster.areas, booster.defaultArea, true);
    upgrade.panelNew =
        buildLayout(c, card, "panelNew", kNewLayout, armor.armorsNew, armor.defaultMenuItemNew,
                    booster.areasNew, booster.defaultAreaNew, false);
    upgrade.panelNew->setActive(false);
    upgrade.panel = upgrade.panelDefault;
    wireBoosterIcons(c, booster);

    area->addComponent<UpgradeAreaEnabled>();
    area->setActive(false);
    gbm.upgradeArea = area;
}

}  // namespace tumbrix::content
