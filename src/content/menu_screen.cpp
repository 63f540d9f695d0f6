// The start menu: gold, settings and rank on top, the title and level, the statue of the
// level, the big start button and the row of menu buttons (in a colourful and a plain look).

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

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

void anchor(ObjRef o, Vec2 a) {
    o->getComponent<engine::RectTransform>()->setAnchors(a, a);
}

void buildTopBar(GameContent& c, ObjRef startPanel) {
    ObjRef bar = c.ui.rect("menuPanel", startPanel, {0, -100}, {1080, 200}, kTop);
    ObjRef gold = c.ui.coinPill("gold", bar, {250, 0}, {380, 100}, "0", {0, 0.5f});
    c.get<GoldManager>().goldText = gold->find("amount")->getComponent<engine::Text>();

    ObjRef settings = c.ui.roundButton(
        "settingsButton", bar, {-100, 0}, 130, ButtonStyle::blue(),
        HubCall::buttons([](GameButtonManager& g) { g.showSettingsPanel(); }), [&](ObjRef icon) {
            c.ui.shape("cog", icon, {0, 0}, {78, 78}, "octagon", Color::white());
            c.ui.shape("hole", icon, {0, 0}, {34, 34}, "circle", Palette::blueBottom);
        });
    anchor(settings, {1, 0.5f});
    ObjRef rank = c.ui.roundButton(
        "rankButton", bar, {-250, 0}, 130, ButtonStyle::gold(),
        HubCall::manager<RankManager>(&GlobalVariables::rankManager,
                                      [](RankManager& r) { r.rankButtonClickAction(); }),
        [&](ObjRef icon) {
            c.ui.shape("cup", icon, {0, 10}, {66, 54}, "circle", Color::white());
            c.ui.shape("stem", icon, {0, -20}, {16, 30}, "rect", Color::white());
            c.ui.shape("base", icon, {0, -34}, {50, 14}, "rounded", Color::white(), 6);
        });
    anchor(rank, {1, 0.5f});
    // The booster shop: packs bought with gold.
    ObjRef shop = c.ui.roundButton(
        "shopButton", bar, {-400, 0}, 130, ButtonStyle::purple(),
        HubCall::buttons([](GameButtonManager& g) {
            if (g.notenoughGoldMenu) g.notenoughGoldMenu->setActive(false);
            if (g.purchaseArea) g.purchaseArea->setActive(true);
        }),
        [&](ObjRef icon) {
            c.ui.shape("bag", icon, {0, -8}, {70, 60}, "rounded", Color::white(), 14);
            c.ui.shape("handle", icon, {0, 28}, {40, 30}, "ring", Color::white());
        });
    anchor(shop, {1, 0.5f});
    c.hub->menuPanel = bar;
}

void buildTitle(GameContent& c, ObjRef startPanel) {
    ObjRef title = c.ui.rect("title", startPanel, {0, -340}, {900, 240}, kTop);
    ObjRef plate = c.ui.rect("plate", title, {0, 0}, {820, 190});
    c.ui.image(plate, "rounded", Palette::purpleLip, 70);
    c.ui.gradient(c.ui.rect("face", plate, {0, 8}, {820, 176}), "rounded", Palette::purpleTop,
                  Palette::blueBottom, 70);
    // The ball in the chosen skin.
    ObjRef ball = c.ui.rect("ball", title, {-330, 70}, {130, 130});
    for (const SkinLook& look : c.data.skins) skinPicture(c, look.key, ball, look, {0, 0}, 130);
    ball->addComponent<SkinShowcase>();
    c.ui.label("text", title, "TUMBRIX", 96, {30, 0}, {700, 150});

    // The level about to be played, and the world rank under it.
    ObjRef level = c.ui.rect("levelBadge", startPanel, {0, -540}, {420, 110}, kTop);
    c.ui.image(level, "rounded", Palette::well.withAlpha(0.85f), 55);
    c.ui.label("caption", level, "LEVEL", 52, {-70, 0}, {200, 80}, Palette::textSoft);
    ObjRef number = c.ui.label("levelText", level, "1", 72, {100, 0}, {160, 90}, Palette::goldTop);
    c.hub->levelText = number;
}

// The best total score and the world rank, side by side under the level.
void buildScore(GameContent& c, ObjRef startPanel) {
    ObjRef score = c.ui.rect("scorePanel", startPanel, {-250, -650}, {470, 100}, kTop);
    c.ui.image(score, "rounded", Palette::well.withAlpha(0.85f), 50);
    c.ui.star("star", score, {-185, 0}, 76, Palette::goldBottom);
    c.ui.label("caption", score, "BEST", 48, {-70, 0}, {130, 66}, Palette::textSoft);
    ObjRef hi = c.ui.label("hiscore", score, "0", 60, {110, 0}, {220, 80});
    c.get<ScoreManager>().hiScoreText = hi->getComponent<engine::Text>();
    c.hub->scorePanel = score;

    ObjRef rank = c.ui.rect("rankPanel", startPanel, {250, -650}, {470, 100}, kTop);
    c.ui.image(rank, "rounded", Palette::well.withAlpha(0.85f), 50);
    // The rank line brings its own caption ("排名: #" and the rank).
    ObjRef value = c.ui.label("rankText", rank, "-", 60, {0, 0}, {430, 80}, Palette::goldTop);
    c.get<RankManager>().mainRankText = value->getComponent<engine::Text>();
}

void buildStand(GameContent& c, ObjRef startPanel) {
    ObjRef stand = c.ui.rect("statueStand", startPanel, {0, -10}, {760, 560});
    // Glow and pedestal under whichever statue is shown.
    c.ui.gradient(c.ui.rect("glow", stand, {0, 30}, {500, 500}), "circle",
                  Palette::purpleTop.withAlpha(0.35f), Palette::blueBottom.withAlpha(0.05f));
    ObjRef pedestal = c.ui.rect("pedestal", stand, {0, -225}, {460, 90});
    c.ui.image(pedestal, "rounded", Palette::cardEdge, 30);
    c.ui.gradient(c.ui.rect("top", pedestal, {0, 12}, {460, 66}), "rounded", Palette::cardTop,
                  Palette::navyLight, 30);
    buildStatues(c, stand);
}

void buildStart(GameContent& c, ObjRef startPanel) {
    GlobalVariables& hub = *c.hub;
    GameButtonManager& gbm = *c.buttons;
    auto start = HubCall::buttons([](GameButtonManager& g) { g.startWithInternetCheck(); });
    ObjRef normal = c.ui.button("normalStartButton", startPanel, "START", {0, 440}, {680, 210},
                                ButtonStyle::green(), start, 96);
    anchor(normal, kBottom);
    hub.normalStartButton = normal;

    ObjRef tap = c.ui.button("tapToStartButton", startPanel, "TAP TO START", {0, 440}, {760, 190},
                             ButtonStyle::orange(), start, 80);
    anchor(tap, kBottom);
    tap->setActive(false);
    hub.tapToStartButton = tap;

    // Fuel for a video, above the start button when that menu is on.
    ObjRef area = c.ui.rect("mainRewardButtonArea", startPanel, {0, 635}, {620, 140}, kBottom);
    ObjRef gas = c.ui.button(
        "mainRewardGasButton", area, "FREE FUEL", {0, 0}, {560, 130}, ButtonStyle::red(),
        HubCall::buttons([](GameButtonManager& g) { g.mainRewardedGasButton(); }), 60);
    c.ui.fuelCan("can", gas, {-210, 6}, 80);
    c.ui.videoBadge("ad", gas, {215, 6}, 60);
    gbm.mainRewardGasButton = gas;
    area->setActive(false);
    hub.mainRewardButtonArea = area;
}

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
    const ButtonStyle bright[] = {ButtonStyle::orange(), ButtonStyle::purple(),
                                  ButtonStyle::blue()};
    ObjRef row = c.ui.rect(name, startPanel, {0, 200}, {1000, 170}, kBottom);
    for (int i = 0; i < 3; ++i) {
        auto handler = entries[i].handler;
        c.ui.button(entries[i].name, row, entries[i].caption, {-330.0f + 330.0f * float(i), 0},
                    {300, 150}, colourful ? bright[i] : ButtonStyle::grey(),
                    HubCall::buttons([handler](GameButtonManager& g) { (g.*handler)(); }), 54);
    }
    return row;
}

}  // namespace

void buildMenuScreen(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    ObjRef startMenu = c.ui.stretched("startMenu", c.menuCanvas);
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
    plain->setActive(false);
    hub.menuButton2 = plain;
    hub.startMenu = startMenu;
}

}  // namespace tumbrix::content
