// The start menu: gold, settings and rank on top, the title and level, the statue of the
// level, the big start button and the row of menu buttons (in a colourful and a plain look).

#include "content/game_data.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "content/skin_looks.h"
#include "content/skin_showcase.h"
#include "core/global_variables.h"
#include "economy/gold_manager.h"
#include "economy/score_manager.h"
#include "online/rank_manager.h"
#include "online/remote_config_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

// Anchors are fractions of the parent with y pointing up, so pieces hung from the top take
// negative y and pieces hung from the bottom positive y. The top bar, 200 high and centred at
// -100, just touches the upper edge.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

// Gives both anchor corners the same point, so the piece keeps its own size and follows that point
// when the parent changes size. It serves the buttons, whose specs here carry no anchor, and needs
// an object that already has a RectTransform.
void anchor(ObjRef o, Vec2 a) {
    o->getComponent<engine::RectTransform>()->setAnchors(a, a);
}

// The gold pill is laid out from the left edge and the three buttons from the right. The buttons
// are 130 wide and 150 apart, so 20 stays free between them; the shop's left edge is 465 from the
// right, or 615 from the left on a bar 1080 wide, well clear of the pill's end at 440.
void buildTopBar(GameContent& c, ObjRef startPanel) {
    ObjRef bar = c.ui.rect(
        startPanel, {.name = "menuPanel", .pos = {0, -100}, .size = {1080, 200}, .anchor = kTop});
    ObjRef gold = c.ui.coinPill(
        bar,
        {.name = "gold", .pos = {250, 0}, .size = {380, 100}, .anchor = {0, 0.5f}, .amount = "0"});
    // The text is looked up by child name, so "amount" must stay the name that coinPill gives its
    // number.
    c.get<GoldManager>().goldText = gold->find("amount")->getComponent<engine::Text>();

    ObjRef settings = c.ui.roundButton(
        bar, {.name = "settingsButton",
              .pos = {-100, 0},
              .diameter = 130,
              .style = ButtonStyle::blue(),
              .onClick = HubCall::on(&GameButtonManager::showSettingsPanel),
              .icon = [&](ObjRef icon) {
                  // The hole is not cut out: it is a disc in the button's blue laid over the
                  // octagon, so it has to change colour along with the button style.
                  c.ui.shape(icon, {.name = "cog", .size = {78, 78}, .shape = "octagon"});
                  c.ui.shape(icon, {.name = "hole",
                                    .size = {34, 34},
                                    .shape = "circle",
                                    .color = Palette::blueBottom});
              }});
    anchor(settings, {1, 0.5f});
    ObjRef rank = c.ui.roundButton(
        bar,
        {.name = "rankButton",
         .pos = {-250, 0},
         .diameter = 130,
         .style = ButtonStyle::gold(),
         .onClick = HubCall::on(&RankManager::rankButtonClickAction),
         .icon = [&](ObjRef icon) {
             c.ui.shape(icon, {.name = "cup", .pos = {0, 10}, .size = {66, 54}, .shape = "circle"});
             c.ui.shape(icon, {.name = "stem", .pos = {0, -20}, .size = {16, 30}});
             c.ui.shape(icon, {.name = "base",
                               .pos = {0, -34},
                               .size = {50, 14},
                               .shape = "rounded",
                               .radius = 6});
         }});
    anchor(rank, {1, 0.5f});
    // The booster shop: packs bought with gold.
    ObjRef shop = c.ui.roundButton(
        bar, {.name = "shopButton",
              .pos = {-400, 0},
              .diameter = 130,
              .style = ButtonStyle::purple(),
              .onClick = HubCall::buttons([](GameButtonManager& g) {
                  // The notice about missing gold is put away first, so the shop never opens with
                  // one left over from an earlier try. Both panels are looked up at the click, not
                  // while the menu is built, and a missing one is skipped.
                  if (g.notenoughGoldMenu) g.notenoughGoldMenu->setActive(false);
                  if (g.purchaseArea) g.purchaseArea->setActive(true);
              }),
              .icon = [&](ObjRef icon) {
                  c.ui.shape(icon, {.name = "bag",
                                    .pos = {0, -8},
                                    .size = {70, 60},
                                    .shape = "rounded",
                                    .radius = 14});
                  c.ui.shape(icon,
                             {.name = "handle", .pos = {0, 28}, .size = {40, 30}, .shape = "ring"});
              }});
    anchor(shop, {1, 0.5f});
    c.hub->menuPanel = bar;
}

// From here down the pieces are stacked by hand, measured from the top edge: the bar ends at -200,
// the title takes -220 to -460, the level badge -485 to -595 and the score panels -600 to -700.
// Making one taller means moving those below it.
void buildTitle(GameContent& c, ObjRef startPanel) {
    ObjRef title = c.ui.rect(
        startPanel, {.name = "title", .pos = {0, -340}, .size = {900, 240}, .anchor = kTop});
    ObjRef plate = c.ui.rect(title, {.name = "plate", .size = {820, 190}});
    c.ui.image(plate, "rounded", Palette::purpleLip, 70);
    // The face is 14 shorter than the plate and raised by 8, so it ends 15 above the plate's lower
    // edge, and that strip of purple shows as the button-like lip.
    c.ui.gradient(c.ui.rect(plate, {.name = "face", .pos = {0, 8}, .size = {820, 176}}), "rounded",
                  Palette::purpleTop, Palette::blueBottom, 70);
    // The ball in the chosen skin.
    ObjRef ball = c.ui.rect(title, {.name = "ball", .pos = {-330, 70}, .size = {130, 130}});
    // Each skin's picture is built at the same spot and size, one over the other, so the showcase
    // on the ball can change skins by showing and hiding instead of building anew.
    for (const SkinLook& look : c.data.skins) skinPicture(c, look.key, ball, look, {0, 0}, 130);
    ball->addComponent<SkinShowcase>();
    c.ui.label(
        title,
        {.name = "text", .pos = {30, 0}, .size = {700, 150}, .text = "TUMBRIX", .fontSize = 96});

    // The level about to be played, and the world rank under it.
    ObjRef level = c.ui.rect(
        startPanel, {.name = "levelBadge", .pos = {0, -540}, .size = {420, 110}, .anchor = kTop});
    c.ui.image(level, "rounded", Palette::well.withAlpha(0.85f), 55);
    c.ui.label(level, {.name = "caption",
                       .pos = {-70, 0},
                       .size = {200, 80},
                       .text = "LEVEL",
                       .fontSize = 52,
                       .color = Palette::textSoft});
    ObjRef number = c.ui.label(level, {.name = "levelText",
                                       .pos = {100, 0},
                                       .size = {160, 90},
                                       .text = "1",
                                       .fontSize = 72,
                                       .color = Palette::goldTop});
    // The hub takes the label's object itself, unlike the gold, best score and rank fields, which
    // take its Text component.
    c.hub->levelText = number;
}

// The best total score and the world rank, side by side under the level.
void buildScore(GameContent& c, ObjRef startPanel) {
    // The two panels are 470 wide and centred 250 to either side, so they span -485 to -15 and 15
    // to 485 with a gap of 30 in the middle.
    ObjRef score =
        c.ui.rect(startPanel,
                  {.name = "scorePanel", .pos = {-250, -650}, .size = {470, 100}, .anchor = kTop});
    c.ui.image(score, "rounded", Palette::well.withAlpha(0.85f), 50);
    c.ui.star(score, {.name = "star", .pos = {-185, 0}, .size = 76, .color = Palette::goldBottom});
    c.ui.label(score, {.name = "caption",
                       .pos = {-70, 0},
                       .size = {130, 66},
                       .text = "BEST",
                       .fontSize = 48,
                       .color = Palette::textSoft});
    ObjRef hi = c.ui.label(
        score,
        {.name = "hiscore", .pos = {110, 0}, .size = {220, 80}, .text = "0", .fontSize = 60});
    c.get<ScoreManager>().hiScoreText = hi->getComponent<engine::Text>();
    c.hub->scorePanel = score;

    ObjRef rank = c.ui.rect(
        startPanel, {.name = "rankPanel", .pos = {250, -650}, .size = {470, 100}, .anchor = kTop});
    c.ui.image(rank, "rounded", Palette::well.withAlpha(0.85f), 50);
    // The rank line brings its own caption ("排名: #" and the rank).
    ObjRef value = c.ui.label(rank, {.name = "rankText",
                                     .size = {430, 80},
                                     .text = "-",
                                     .fontSize = 60,
                                     .color = Palette::goldTop});
    // The dash set above stays on screen until the manager has a rank to write.
    c.get<RankManager>().mainRankText = value->getComponent<engine::Text>();
}

// The glow and pedestal are made before the statues so that the figures lie over them. The
// pedestal's upper edge is at -180 and a statue's box, 400 high and centred at 40, ends at -160,
// which leaves 20 between them.
void buildStand(GameContent& c, ObjRef startPanel) {
    ObjRef stand =
        c.ui.rect(startPanel, {.name = "statueStand", .pos = {0, -10}, .size = {760, 560}});
    // Glow and pedestal under whichever statue is shown.
    c.ui.gradient(c.ui.rect(stand, {.name = "glow", .pos = {0, 30}, .size = {500, 500}}), "circle",
                  Palette::purpleTop.withAlpha(0.35f), Palette::blueBottom.withAlpha(0.05f));
    ObjRef pedestal = c.ui.rect(stand, {.name = "pedestal", .pos = {0, -225}, .size = {460, 90}});
    c.ui.image(pedestal, "rounded", Palette::cardEdge, 30);
    // The lighter top is 66 high and raised by 12, so it is flush with the pedestal's upper edge
    // at 45 and leaves a darker front edge of 24 below.
    c.ui.gradient(c.ui.rect(pedestal, {.name = "top", .pos = {0, 12}, .size = {460, 66}}),
                  "rounded", Palette::cardTop, Palette::navyLight, 30);
    buildStatues(c, stand);
}

// The two start buttons share one place and one handler and differ only in look, so just one may
// be active at a time: whatever shows one must hide the other. Measured from the bottom, the menu
// row ends at 285, the start button takes 335 to 545, and the video button's area begins at 565.
void buildStart(GameContent& c, ObjRef startPanel) {
    GlobalVariables& hub = *c.hub;
    GameButtonManager& gbm = *c.buttons;
    auto start = HubCall::on(&GameButtonManager::startWithInternetCheck);
    ObjRef normal = c.ui.button(startPanel, {.name = "normalStartButton",
                                             .pos = {0, 440},
                                             .size = {680, 210},
                                             .caption = "START",
                                             .fontSize = 96,
                                             .style = ButtonStyle::green(),
                                             .onClick = start});
    anchor(normal, kBottom);
    hub.normalStartButton = normal;

    ObjRef tap = c.ui.button(startPanel, {.name = "tapToStartButton",
                                          .pos = {0, 440},
                                          .size = {760, 190},
                                          .caption = "TAP TO START",
                                          .fontSize = 80,
                                          .style = ButtonStyle::orange(),
                                          .onClick = start});
    anchor(tap, kBottom);
    tap->setActive(false);
    hub.tapToStartButton = tap;

    // Fuel for a video, above the start button when that menu is on.
    ObjRef area = c.ui.rect(
        startPanel,
        {.name = "mainRewardButtonArea", .pos = {0, 635}, .size = {620, 140}, .anchor = kBottom});
    ObjRef gas =
        c.ui.button(area, {.name = "mainRewardGasButton",
                           .size = {560, 130},
                           .caption = "FREE FUEL",
                           .fontSize = 60,
                           .style = ButtonStyle::red(),
                           .onClick = HubCall::on(&GameButtonManager::mainRewardedGasButton)});
    c.ui.fuelCan(gas, {.name = "can", .pos = {-210, 6}, .size = 80});
    c.ui.videoBadge(gas, {.name = "ad", .pos = {215, 6}, .size = 60});
    gbm.mainRewardGasButton = gas;
    // Only the area is switched off; the button inside keeps its own active flag. Showing the area
    // is therefore enough to bring the button back, as long as nothing has hidden the button
    // itself.
    area->setActive(false);
    hub.mainRewardButtonArea = area;
}

// The handler is a pointer to a method without arguments and names no object; the manager to call
// it on is supplied at the click.
struct MenuEntry {
    const char* name;
    const char* caption;
    void (GameButtonManager::*handler)();
};

// Two looks of the same row; the remote flag "renklimenu" picks one.
ObjRef buildMenuRow(GameContent& c, ObjRef startPanel, const std::string& name, bool colourful) {
    const MenuEntry entries[] = {
        {"upgrade", "UPGRADE", &GameButtonManager::showUpgradeArea},
        {"skins", "SKINS", &GameButtonManager::openSkinMenu},
        {"spin", "SPIN", &GameButtonManager::menuEarnButton},
    };
    // Matched to the entries by index, so a new menu button needs a colour here as well as a
    // higher loop count and new spacing below.
    const ButtonStyle bright[] = {ButtonStyle::orange(), ButtonStyle::purple(),
                                  ButtonStyle::blue()};
    ObjRef row = c.ui.rect(startPanel,
                           {.name = name, .pos = {0, 200}, .size = {1000, 170}, .anchor = kBottom});
    for (int i = 0; i < 3; ++i) {
        // Copied out and captured by value because the entries array is gone once this function
        // returns, long before a click.
        auto handler = entries[i].handler;
        // The centres fall at -330, 0 and 330; with buttons 300 wide that leaves gaps of 30 and
        // fills 960 of the row's 1000.
        c.ui.button(
            row,
            {.name = entries[i].name,
             .pos = {-330.0f + 330.0f * float(i), 0},
             .size = {300, 150},
             .caption = entries[i].caption,
             .fontSize = 54,
             .style = colourful ? bright[i] : ButtonStyle::grey(),
             .onClick = HubCall::buttons([handler](GameButtonManager& g) { (g.*handler)(); })});
    }
    return row;
}

}  // namespace

// Needs the hub, the button manager, the menu canvas, the managers fetched by type and the skin
// data in place, because the builders write into or read from all of them as they go. The stand is
// built first so that the bars and buttons lie over it where they meet.
void buildMenuScreen(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef startMenu = c.ui.stretched("startMenu", c.menuCanvas);
    // This inner panel is only the parent of the pieces below. What the managers receive under the
    // name startPanel is the outer object.
    ObjRef startPanel = c.ui.stretched("startPanel", startMenu);
    // The start panel and the start menu are one screen: leaving for a level hides the start
    // panel, and coming back shows the start menu, so both names must point at the same
    // object or the menu would come back empty.
    c.buttons->startPanel = startMenu;
    c.get<RemoteConfigManager>().startPanel = startMenu;

    buildStand(c, startPanel);
    buildTopBar(c, startPanel);
    buildTitle(c, startPanel);
    buildScore(c, startPanel);
    buildStart(c, startPanel);
    hub.menuButton1 = buildMenuRow(c, startPanel, "menuButton1", true);
    ObjRef plain = buildMenuRow(c, startPanel, "menuButton2", false);
    // Both rows occupy the same place, so one has to be hidden; the colourful one shows until
    // something switches them.
    plain->setActive(false);
    hub.menuButton2 = plain;
    hub.startMenu = startMenu;
}

}  // namespace tumbrix::content
