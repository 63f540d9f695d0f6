/*
 * Builds the upgrade screen as one modal card holding two complete layouts of the same pieces: the
 * character with its armor rings, the armor switch, the fuel row, the booster row and the start
 * buttons. buildUpgradeArea makes the card and calls buildLayout twice, with different heights and
 * with pointers to different manager fields. The helpers write the objects they create straight
 * into the upgrade, armor, booster and fuel managers, and clicks go back to manager methods
 * through HubCall. The armor lists must already hold their entries, because the rings are made by
 * walking them. The second layout and the whole area are hidden once built.
 */
#include "content/upgrade_panel.h"

#include <string>

#include "combat/armor_manager.h"
#include "content/booster_icons.h"
#include "content/game_data.h"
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

// Both layouts stretch over the card, so their offsets are measured from its centre: the edges lie
// at x ±480 and y ±850. The start buttons, centred at -700 and 170 high, end at -785, inside the
// lower edge.
constexpr Vec2 kCardSize{960, 1700};
// The spacing in buildBoosterRow is tuned to four. A fifth slot would be centred at x = 542, past
// the row's right edge at 450.
constexpr int kSlots = 4;
// Size of the pressable tile. A booster slot's frame is 12 larger each way, which leaves a rim of
// 6 around the tile.
constexpr float kTileW = 160;
constexpr float kTileH = 200;

// Vertical places of the blocks; the two layouts order them differently.
struct Layout {
    // Each value is a vertical offset from the panel's centre, positive upwards. The fuel value is
    // only a reference point: the bar sits 40 above it and the refill buttons 100 below it.
    float character = 0;
    float armorSwitch = 0;
    float fuel = 0;
    float boosters = 0;
    /// The empty-tank notice or the free-fuel countdown, below the refill buttons.
    float fuelNotice = 0;
};

// Blocks must not run into each other, so check the heights when moving one. Here the character
// area, 400 high at 470, spans 270 to 670, and the switch, 96 high at 215, ends at 263 just
// beneath it. The refill buttons end at -150 and the notice starts at -155.
constexpr Layout kDefaultLayout{
    .character = 470, .armorSwitch = 215, .fuel = 20, .boosters = -430, .fuelNotice = -195};
// Tighter from the top down: the mission display sits between the notice and START.
constexpr Layout kNewLayout{
    .character = 180, .armorSwitch = -85, .fuel = -260, .boosters = 540, .fuelNotice = -470};

// A ring tinted like the plate the ball wears at that level, so menu and play agree.
Color plateTint(int level) {
    // Level 2, the first with armor, gives t = 0 and the plain steel tint; level 8 gives 6/12 =
    // 0.5, halfway; level 14 gives 1, full gold.
    float t = float(level - 2) / 12.0f;
    return engine::lerp(Color::hex(0x9aa7c7), Palette::goldTop, t);
}

// A pressable tile whose own image is the tint the booster row colours (white, or green for
// the chosen armor).
ObjRef tile(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos,
            std::function<void()> onClick) {
    // Shared by the armor tile and the booster slots. A null onClick still yields a pressable
    // tile, only without a listener of its own.
    ObjRef t = c.ui.rect(parent, {.name = name, .pos = pos, .size = {kTileW, kTileH}});
    engine::Image* face = c.ui.image(t, "rounded", Color::white(), 30);
    // Images from the builder take no presses, so the face has to be switched on for the button to
    // be hit.
    face->raycastTarget = true;
    auto* button = t->addComponent<engine::Button>();
    button->pressedScale = 0.94f;
    if (onClick) button->onClick.add(std::move(onClick));
    // The dark gradient is inset by 8, so the face's colour shows fully as a rim and faintly
    // through the translucent shade. Recolouring the face therefore recolours the tile without
    // touching the shade.
    c.ui.gradient(c.ui.stretched("shade", t, 8), "rounded", Palette::cardTop.withAlpha(0.55f),
                  Palette::navy.withAlpha(0.9f), 24);
    return t;
}

// Besides drawing the block, this fills in the armor manager's side: each entry's menuPrefab
// receives its ring and defaultItem receives the bare ring. Entries are taken by reference because
// a copy would lose the ring. With an empty list only the bare ring exists.
void buildCharacter(GameContent& c, ObjRef panel, float y, std::vector<Armor>& entries,
                    ObjRef& defaultItem) {
    ObjRef area = c.ui.rect(panel, {.name = "characterarea", .pos = {0, y}, .size = {880, 400}});
    c.ui.image(area, "rounded", Palette::well.withAlpha(0.7f), 40);

    ObjRef hero = c.ui.rect(area, {.name = "hero", .pos = {-220, 0}, .size = {360, 360}});
    c.ui.gradient(c.ui.rect(hero, {.name = "glow", .size = {360, 360}}), "circle",
                  Palette::blueTop.withAlpha(0.35f), Palette::purpleBottom.withAlpha(0));
    // The ball in the chosen skin.
    ObjRef ball = c.ui.rect(hero, {.name = "ball", .size = {190, 190}});
    // Every skin's picture goes under the ball at the same centre and size, and SkinShowcase is
    // added once they are all there.
    for (const SkinLook& look : c.data.skins) skinPicture(c, look.key, ball, look, {0, 0}, 190);
    ball->addComponent<SkinShowcase>();
    ObjRef bare = c.ui.rect(hero, {.name = "noarmor", .size = {230, 230}});
    // The thin grey ring stands for wearing no armor. It starts visible while the armor rings
    // start hidden.
    c.ui.image(bare, "ring", Palette::greyTop.withAlpha(0.6f))->thickness = 6;
    defaultItem = bare;
    for (Armor& entry : entries) {
        ObjRef ring = c.ui.rect(
            hero, {.name = "armor" + std::to_string(entry.charLevel), .size = {240, 240}});
        // Thickness grows with the level as well as the tint: level 2 gives 10 + 4.4 = 14.4, and
        // level 10 gives 32.
        c.ui.image(ring, "ring", plateTint(entry.charLevel))->thickness =
            10.0f + 2.2f * float(entry.charLevel);
        ring->setActive(false);
        entry.menuPrefab = ring;
    }
    // A sibling of the hero at the same centre, created after it, so it draws over the ball and
    // the rings.
    ObjRef focus = c.ui.rect(area, {.name = "Frame_Focus", .pos = {-220, 0}, .size = {340, 340}});
    c.ui.image(focus, "ring", Color::white())->thickness = 8;

    ObjRef level = c.ui.rect(area, {.name = "level", .pos = {200, 110}, .size = {380, 110}});
    c.ui.text(c.ui.stretched("text", level), "LVL 1", 84, Palette::goldTop);

    ObjRef up = c.ui.button(area, {.name = "upgradebutton",
                                   .pos = {200, -75},
                                   .size = {390, 190},
                                   .caption = "UPGRADE",
                                   .fontSize = 56,
                                   .style = ButtonStyle::orange(),
                                   .onClick = HubCall::on(&UpgradeManager::upgrade)});
    // The caption is moved up to 38 and cut to 80 high, which leaves the lower half of the 190
    // high button for the coin and the price at -40.
    up->find("label")->getComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f},
                                                                    {0, 38}, {360, 80});
    c.ui.coin(up, {.name = "coin", .pos = {-70, -40}, .size = 58});
    c.ui.label(up, {.name = "gold",
                    .pos = {40, -40},
                    .size = {180, 70},
                    .text = "500",
                    .fontSize = 56,
                    .color = Palette::goldTop});
}

// The armor switch: its first child is its caption.
void buildArmorSwitch(GameContent& c, ObjRef panel, float y, UpgradeManager& upgrade) {
    // The face image goes on the switch object itself and not on a child, which is what keeps the
    // caption first among its children. Anything added beneath the switch must come after the
    // label.
    ObjRef sw = c.ui.rect(panel, {.name = "disableButton", .pos = {0, y}, .size = {560, 96}});
    engine::Image* face = c.ui.image(sw, "rounded", Palette::blueLip, 48);
    face->raycastTarget = true;
    auto* button = sw->addComponent<engine::Button>();
    button->pressedScale = 0.95f;
    button->onClick.add(HubCall::on(&UpgradeManager::enableDisableArmorButton));
    c.ui.text(c.ui.stretched("label", sw, 8), "DISABLE ARMOR", 50, Palette::text);
    upgrade.disableButton = sw;

    // Nothing to switch before the first armor.
    ObjRef block = c.ui.rect(panel, {.name = "blockButtons", .pos = {0, y}, .size = {580, 110}});
    // The cover is 580 × 110 over a 560 × 96 switch and is created later, so it hides it entirely.
    // Taking presses itself, it also keeps them from reaching the switch while it is shown.
    c.ui.image(block, "rounded", Palette::well, 50)->raycastTarget = true;
    c.ui.text(c.ui.stretched("label", block, 8), "ARMOR FROM LVL 2", 48, Palette::textSoft);
    upgrade.blockButtons = block;
}

// Builds the bar, the tank row, the refill price, the two refill buttons, the notices and the
// cover, in that order because later siblings draw on top. Objects that share a place here are
// alternatives: one starts hidden, and showing one calls for hiding the other.
void buildFuel(GameContent& c, ObjRef panel, const Layout& at, UpgradeManager& upgrade,
               FuelRecoverManager& recover, bool wireCountdown) {
    const float y = at.fuel;
    // The bar first: the row's EMPTY tag is drawn over it.
    c.ui.bar(panel, {.name = "fuelslider",
                     .pos = {50, y + 40},
                     .size = {620, 64},
                     .top = Palette::greenTop,
                     .bottom = Palette::greenBottom,
                     .value = 1});
    ObjRef fuel = c.ui.rect(panel, {.name = "fuel", .pos = {0, y + 40}, .size = {880, 120}});
    c.ui.fuelCan(fuel, {.name = "can", .pos = {-380, 0}, .size = 100});
    ObjRef badge = c.ui.shape(fuel, {.name = "badge",
                                     .pos = {-330, -38},
                                     .size = {64, 64},
                                     .shape = "circle",
                                     .color = Palette::redBottom});
    (void)badge;
    // Same place and size as the red circle and created after it, so the number reads on top of
    // the badge.
    c.ui.label(
        fuel,
        {.name = "bidon2", .pos = {-330, -38}, .size = {64, 64}, .text = "0", .fontSize = 48});
    // The row is centred at x = 0 and the bar at x = 50, both at the same height, so an offset of
    // 50 puts the tag on the middle of the bar.
    ObjRef empty = c.ui.shape(fuel, {.name = "nofuel",
                                     .pos = {50, 0},
                                     .size = {220, 70},
                                     .shape = "rounded",
                                     .color = Palette::redBottom,
                                     .radius = 30});
    c.ui.label(empty, {.name = "text", .size = {200, 60}, .text = "EMPTY", .fontSize = 48});
    empty->setActive(false);

    ObjRef tag = c.ui.rect(panel, {.name = "fuelup", .pos = {-250, y - 100}, .size = {320, 110}});
    c.ui.label(tag, {.name = "caption",
                     .pos = {0, 32},
                     .size = {300, 50},
                     .text = "REFILL",
                     .fontSize = 48,
                     .color = Palette::textSoft});
    c.ui.coin(tag, {.name = "coin", .pos = {-60, -18}, .size = 56});
    c.ui.label(tag, {.name = "gold",
                     .pos = {40, -18},
                     .size = {160, 64},
                     .text = "1000",
                     .fontSize = 52,
                     .color = Palette::goldTop});

    ObjRef buy = c.ui.button(panel, {.name = "getfuel",
                                     .pos = {170, y - 100},
                                     .size = {460, 140},
                                     .caption = "FILL UP",
                                     .fontSize = 60,
                                     .style = ButtonStyle::green(),
                                     .onClick = HubCall::on(&UpgradeManager::purchaseFuel)});
    (void)buy;
    // Occupies exactly the place of the coin refill and starts hidden, so the paid button is the
    // one shown at first.
    ObjRef ad = c.ui.button(panel, {.name = "getfuelbyads",
                                    .pos = {170, y - 100},
                                    .size = {460, 140},
                                    .caption = "FILL UP",
                                    .fontSize = 60,
                                    .style = ButtonStyle::purple(),
                                    .onClick = HubCall::on(&UpgradeManager::fuelByAd)});
    // Shifts the caption left to make room for the video badge on the button's right side.
    ad->find("label")->setLocalPosition({-40, 8, 0});
    c.ui.videoBadge(ad, {.name = "ad", .pos = {160, 6}, .size = 60});
    ad->setActive(false);

    ObjRef need =
        c.ui.rect(panel, {.name = "needfuelpanel", .pos = {0, at.fuelNotice}, .size = {880, 80}});
    // Only the label is hidden, not its parent "needfuelpanel". Code that shows the notice has to
    // activate this inner object; the countdown below is instead hidden as a whole.
    ObjRef needText = c.ui.label(need, {.name = "needfuel",
                                        .size = {860, 70},
                                        .text = "No fuel: the armor stays off",
                                        .fontSize = 48,
                                        .color = Palette::redTop});
    needText->setActive(false);
    ObjRef countdown = c.ui.rect(
        panel, {.name = "recoverfuelcountdown", .pos = {0, at.fuelNotice}, .size = {880, 80}});
    c.ui.label(countdown, {.name = "caption",
                           .pos = {-120, 0},
                           .size = {400, 70},
                           .text = "Free fuel in",
                           .fontSize = 48,
                           .color = Palette::textSoft});
    ObjRef clock = c.ui.label(countdown, {.name = "time",
                                          .pos = {170, 0},
                                          .size = {260, 70},
                                          .text = "-:-:-",
                                          .fontSize = 48,
                                          .color = Palette::goldTop});
    countdown->setActive(false);
    // The recover manager has a single text field for the clock, so one layout at most should pass
    // wireCountdown. If both did, the layout built last would take the field over.
    if (wireCountdown) recover.countDownText = clock->getComponent<engine::Text>();

    // The tank means nothing before the first armor.
    ObjRef block =
        c.ui.rect(panel, {.name = "fuelupBlock", .pos = {0, y - 20}, .size = {900, 300}});
    // The cover spans 170 below to 130 above the fuel reference point, enough for the bar row and
    // both refill buttons, whose lower edge is also 170 below. It takes presses so the buttons
    // under it can't be reached. The notice line lies beneath it and stays uncovered.
    c.ui.image(block, "rounded", Palette::well, 40)->raycastTarget = true;
    c.ui.fuelCan(block, {.name = "can", .pos = {-250, 0}, .size = 110});
    c.ui.label(block, {.name = "text",
                       .pos = {60, 0},
                       .size = {560, 90},
                       .text = "FUEL FROM LVL 2",
                       .fontSize = 56,
                       .color = Palette::textSoft});
    upgrade.fuelupBlock = block;
}

// Lays out the armor tile and kSlots booster slots from left to right and hands them to the
// booster manager's fields. The slots list gets the inner tiles, not the frames around them, so a
// slot's parent is its frame.
void buildBoosterRow(GameContent& c, ObjRef panel, float y, std::vector<ObjRef>& slots,
                     ObjRef& defaultArea) {
    c.ui.label(panel, {.name = "boostersTitle",
                       .pos = {0, y + 150},
                       .size = {700, 70},
                       .text = "PICK A BOOST",
                       .fontSize = 48,
                       .color = Palette::textSoft});
    ObjRef row = c.ui.rect(panel, {.name = "boosterRow", .pos = {0, y}, .size = {900, 220}});

    ObjRef armor =
        tile(c, "defaultArea", row, {-355, 0}, HubCall::on(&BoosterManager::selectDefault));
    ObjRef ring = c.ui.rect(armor, {.name = "ring", .pos = {0, 20}, .size = {100, 100}});
    c.ui.image(ring, "ring", Palette::goldTop)->thickness = 16;
    c.ui.gradient(c.ui.rect(armor, {.name = "ball", .pos = {0, 20}, .size = {64, 64}}), "circle",
                  Color::white(), Palette::cyan);
    c.ui.label(
        armor,
        {.name = "text", .pos = {0, -62}, .size = {150, 50}, .text = "ARMOR", .fontSize = 48});
    defaultArea = armor;

    // Starting from an empty list keeps the index equal to the slot's place in the row, with
    // exactly kSlots entries whatever was there before.
    slots.clear();
    for (int i = 0; i < kSlots; ++i) {
        // Centres fall at -170, 8, 186 and 364. Each frame is 172 wide, so neighbours stand 6
        // apart and the last one ends at 450, the row's right edge.
        ObjRef frame = c.ui.rect(row, {.name = "slot" + std::to_string(i + 1),
                                       .pos = {-170.0f + 178.0f * float(i), 0},
                                       .size = {kTileW + 12, kTileH + 12}});
        c.ui.image(frame, "rounded", Palette::well, 34);
        // No handler is given here, so the click action of a slot has to be attached elsewhere
        // through the slots list.
        ObjRef slot = tile(c, "boosterSlot", frame, {0, 0}, nullptr);
        ObjRef item = c.ui.rect(slot, {.name = "item", .pos = {0, 18}, .size = {126, 126}});
        // The scale applies to whatever is placed under the item too: its 126 square shows as
        // about 88, which leaves room for the count below.
        item->setLocalScale({0.7f, 0.7f, 1});
        c.ui.stretched("thearea", slot);
        ObjRef count = c.ui.label(slot, {.name = "text",
                                         .pos = {0, -70},
                                         .size = {140, 50},
                                         .text = "0",
                                         .fontSize = 48,
                                         .color = Palette::goldTop});
        count->setActive(false);
        // Slightly larger than the tile, 3 on each side, so the ring overlaps the frame's rim of 6
        // without leaving the frame. It is created last to draw above the item and the count.
        ObjRef focus = c.ui.rect(slot, {.name = "focus", .size = {kTileW + 6, kTileH + 6}});
        c.ui.image(focus, "rounded", Palette::goldTop, 32)->thickness = 8;
        focus->setActive(false);
        slots.push_back(slot);
    }
}

// Three buttons share one place and size, each for a different way into play: START from the menu,
// NEXT LEVEL after a finished level, CONTINUE inside a level. Only START begins visible, and just
// one should be active at a time, since the close button reads which one is shown to decide what
// to do.
void buildStartButtons(GameContent& c, ObjRef panel) {
    const Vec2 at{0, -700};
    const Vec2 size{640, 170};
    c.ui.button(panel, {.name = "StartButton",
                        .pos = at,
                        .size = size,
                        .caption = "START",
                        .fontSize = 84,
                        .style = ButtonStyle::green(),
                        .onClick = HubCall::on(&GameButtonManager::backAndStart)});
    ObjRef next = c.ui.button(
        panel, {.name = "StartButtonNL",
                .pos = at,
                .size = size,
                .caption = "NEXT LEVEL",
                .fontSize = 76,
                .style = ButtonStyle::green(),
                .onClick = HubCall::buttons([](GameButtonManager& g) { g.nextLevel(0); })});
    next->setActive(false);
    ObjRef inGame = c.ui.button(
        panel, {.name = "StartButtonGP",
                .pos = at,
                .size = size,
                .caption = "CONTINUE",
                .fontSize = 76,
                .style = ButtonStyle::green(),
                .onClick = HubCall::on(&GameButtonManager::continueButtonInGameBoosterArea)});
    inGame->setActive(false);
}

// One of the two layouts of the panel, and the manager fields its pieces fill in.
struct LayoutDef {
    std::string name{};
    Layout at{};
    // The four pointers default to null, yet buildLayout dereferences them all without a check, so
    // every layout has to set each one. They are used only while building and are not kept.
    std::vector<Armor>* armors = nullptr;
    ObjRef* defaultMenuItem = nullptr;
    std::vector<ObjRef>* slots = nullptr;
    ObjRef* defaultArea = nullptr;
    bool wireCountdown = false;
};

// Stretches a panel over the card and builds the blocks into it. Object names inside are the same
// for both layouts, so look them up from the layout's own panel, not from the card.
ObjRef buildLayout(GameContent& c, ObjRef card, const LayoutDef& def) {
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    const Layout& at = def.at;
    ObjRef panel = c.ui.stretched(def.name, card);
    buildCharacter(c, panel, at.character, *def.armors, *def.defaultMenuItem);
    buildArmorSwitch(c, panel, at.armorSwitch, upgrade);
    buildFuel(c, panel, at, upgrade, c.get<FuelRecoverManager>(), def.wireCountdown);
    buildBoosterRow(c, panel, at.boosters, *def.slots, *def.defaultArea);
    buildStartButtons(c, panel);
    return panel;
}

// Half-size art: the row shows it at twice its size.
ObjRef plusTemplate(GameContent& c) {
    ObjRef t = c.scene.createTemplate("plusArea");
    // Centred anchors with no offset, so the plus sits in the middle of whatever it is placed
    // under.
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    c.ui.shape(t,
               {.name = "ring", .size = {60, 60}, .shape = "circle", .color = Palette::navyLight});
    // The sign is two crossing bars, this one 34 × 8 and the next 8 × 34, drawn over the circle
    // because they come after it.
    c.ui.shape(t, {.name = "h",
                   .size = {34, 8},
                   .shape = "rounded",
                   .color = Palette::textSoft,
                   .radius = 4});
    c.ui.shape(t, {.name = "v",
                   .size = {8, 34},
                   .shape = "rounded",
                   .color = Palette::textSoft,
                   .radius = 4});
    return t;
}

// Called once, after both layouts: the icon templates belong to the booster manager and not to a
// panel, so the two rows share them.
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

// Expects c.buttons and c.popupCanvas to be set, and the armor manager's two lists to be filled.
// The modal comes first because it yields the card that the close button and both layouts are
// built on.
void buildUpgradeArea(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    UpgradeManager& upgrade = c.get<UpgradeManager>();
    BoosterManager& booster = c.get<BoosterManager>();
    ArmorManager& armor = c.get<ArmorManager>();
    ObjRef card;
    ObjRef area = c.ui.modal(c.popupCanvas,
                             {.name = "upgradeArea",
                              .title = "GET READY",
                              .cardSize = kCardSize,
                              .cardPos = {0, -20},
                              .accent = ButtonStyle::orange()},
                             &card);
    // Closing leaves the area the way its shown start button would, so a player who came
    // from a finished level or from inside a level is never left without a way on.
    closeButton(c, card, kCardSize, HubCall::buttons([](GameButtonManager& g) {
                    // The manager and its buttons are looked up at the click, since which start
                    // button is active changes between openings. A missing manager or button
                    // counts as not shown and falls through to the plain close.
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

    // The two calls must be given separate armor, slot and default fields. Sharing a list would
    // make the second pass clear the first layout's slots or overwrite its rings.
    upgrade.panelDefault = buildLayout(c, card,
                                       {.name = "panelDefault",
                                        .at = kDefaultLayout,
                                        .armors = &armor.armors,
                                        .defaultMenuItem = &armor.defaultMenuItem,
                                        .slots = &booster.areas,
                                        .defaultArea = &booster.defaultArea,
                                        .wireCountdown = true});
    upgrade.panelNew = buildLayout(c, card,
                                   {.name = "panelNew",
                                    .at = kNewLayout,
                                    .armors = &armor.armorsNew,
                                    .defaultMenuItem = &armor.defaultMenuItemNew,
                                    .slots = &booster.areasNew,
                                    .defaultArea = &booster.defaultAreaNew});
    // Both layouts fill the same card, so only one may be active. The panel field is set to match
    // the one left visible.
    upgrade.panelNew->setActive(false);
    upgrade.panel = upgrade.panelDefault;
    wireBoosterIcons(c, booster);

    area->addComponent<UpgradeAreaEnabled>();
    // The area is hidden only after everything in it is built and wired, and the button manager
    // keeps the reference through which it is reached later.
    area->setActive(false);
    gbm.upgradeArea = area;
}

}  // namespace tumbrix::content
