// The canvases, and the in-game overlay on the lowest one: level progress with its "关卡 N"
// label, the fling-up hint, booster progress, the aggression bar, score and bonus, the in-game
// buttons, the level start bar and the victory banner.

#include "combat/agression_manager.h"
#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "economy/score_manager.h"
#include "online/remote_config_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"
#include "ui/progress_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

namespace {

constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

// Soft dark bands at the top and bottom edges, behind the overlay texts.
void buildEnvironment(GameContent& c) {
    ObjRef env = c.ui.stretched("environmentPanel", c.hudCanvas);
    ObjRef top = c.ui.rect("topShade", env, {0, -170}, {1080, 340}, kTop);
    c.ui.gradient(top, "rect", Palette::night.withAlpha(0.8f), Palette::night.withAlpha(0));
    ObjRef bottom = c.ui.rect("bottomShade", env, {0, 130}, {1080, 260}, kBottom);
    c.ui.gradient(bottom, "rect", Palette::night.withAlpha(0), Palette::night.withAlpha(0.7f));
    c.hub->environmentPanel = env;
}

void buildProgress(GameContent& c, ObjRef gameui) {
    ObjRef area = c.ui.rect("progressarea", gameui, {0, -265}, {860, 150}, kTop);
    engine::Slider* bar = c.ui.bar("levelprogress", area, {0, -30}, {700, 56}, Palette::greenTop,
                                   Palette::greenBottom, 0);
    c.get<ProgressManager>().progressBarSlider = bar;
    ObjRef label = c.ui.label("levelLabel", area, "关卡 1", 60, {0, 45}, {600, 80});
    c.hub->progressBarText = label;
    // Start and goal markers at the two ends of the bar.
    ObjRef startDot =
        c.ui.shape("startDot", area, {-380, -30}, {84, 84}, "circle", Palette::greenLip);
    c.ui.gradient(c.ui.rect("face", startDot, {0, 3}, {72, 72}), "circle", Palette::greenTop,
                  Palette::greenBottom);
    ObjRef goal = c.ui.shape("goalDot", area, {380, -30}, {84, 84}, "circle", Palette::goldLip);
    c.ui.star("star", goal, {0, 3}, 64, Palette::goldBottom);
}

void buildGoUp(GameContent& c, ObjRef gameui) {
    ObjRef hint = c.ui.rect("goup", gameui, {0, 560}, {700, 420}, kBottom);
    ObjRef arrow = c.ui.rect("arrow", hint, {0, 70}, {220, 260});
    c.ui.gradient(c.ui.rect("head", arrow, {0, 60}, {220, 150}), "triangle", Palette::goldTop,
                  Palette::orangeBottom);
    c.ui.gradient(c.ui.rect("shaft", arrow, {0, -55}, {90, 120}), "rounded", Palette::orangeTop,
                  Palette::orangeBottom, 18);
    c.ui.label("text", hint, "DRAG & RELEASE TO FLING UP!", 56, {0, -140}, {700, 90});
    hint->setActive(false);
}

void buildBoosterProgress(GameContent& c, ObjRef gameui) {
    ObjRef area = c.ui.rect("boosterprogress", gameui, {0, -265}, {860, 150}, kTop);
    engine::Slider* bar = c.ui.bar("boosterbar", area, {0, -30}, {700, 56}, Palette::purpleTop,
                                   Palette::purpleBottom, 0);
    c.get<ProgressManager>().progressBarSliderBooster = bar;
    c.ui.label("title", area, "BOOSTER PROGRESS", 52, {0, 45}, {700, 70}, Palette::textSoft);
    area->setActive(false);
}

// The aggression bar under the level progress, with "MAX!" over it while aggression mode is
// on; the whole bar only comes up when the remote switch turns the feature on.
void buildAgressionBar(GameContent& c, ObjRef gameui) {
    AgressionManager& agression = c.get<AgressionManager>();
    engine::Slider* bar = c.ui.bar("agressionbar", gameui, {-30, -375}, {420, 40}, Palette::goldTop,
                                   Palette::redBottom, 0);
    ObjRef barObj = bar->obj();
    barObj->getComponent<engine::RectTransform>()->setAnchors(kTop, kTop);
    ObjRef max = c.ui.label("maxAnim", barObj, "MAX!", 52, {0, 2}, {240, 70}, Palette::goldTop);
    max->setActive(false);
    barObj->setActive(false);
    agression.agressionSlider = bar;
    agression.maxAnim = max;
}

// Score on the top left, the pause button and the in-game buttons along the edges.
void buildInfo(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    ObjRef info = c.ui.stretched("infoCanvas", c.hudCanvas);
    gbm.infoCanvas = info;

    ObjRef pause = c.ui.roundButton(
        "pauseButton", info, {110, -95}, 120, ButtonStyle::blue(),
        HubCall::buttons([](GameButtonManager& g) { g.quitAction(); }), [&](ObjRef icon) {
            c.ui.shape("barL", icon, {-16, 0}, {20, 56}, "rounded", Color::white(), 6);
            c.ui.shape("barR", icon, {16, 0}, {20, 56}, "rounded", Color::white(), 6);
        });
    pause->getComponent<engine::RectTransform>()->setAnchors({0, 1}, {0, 1});

    ObjRef scoreCard = c.ui.rect("score", info, {-170, -105}, {300, 150}, {1, 1});
    c.ui.image(scoreCard, "rounded", Palette::well.withAlpha(0.8f), 50);
    c.ui.label("title", scoreCard, "SCORE", 48, {0, 35}, {260, 60}, Palette::textSoft);
    ObjRef scoreText = c.ui.label("value", scoreCard, "0", 60, {0, -25}, {270, 70});
    c.get<ScoreManager>().scoreText = scoreText->getComponent<engine::Text>();

    // Left column: booster by video and the fuel gauge.
    ObjRef booster = c.ui.roundButton(
        "inGameboosterButton", info, {100, 700}, 150, ButtonStyle::purple(),
        HubCall::buttons([](GameButtonManager& g) { g.inGameBoosterButton(); }), [&](ObjRef icon) {
            c.ui.shape("blade", icon, {0, 8}, {40, 90}, "diamond", Color::white());
            c.ui.shape("guard", icon, {0, -30}, {70, 14}, "rounded", Palette::goldTop, 6);
        });
    booster->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {0, 0});
    c.ui.videoBadge("ad", booster, {45, -50}, 50);
    booster->setActive(false);
    gbm.inGameboosterButton = booster;

    ObjRef fuel =
        c.ui.roundButton("fuelGButton", info, {100, 520}, 150, ButtonStyle::red(),
                         HubCall::buttons([](GameButtonManager& g) { g.showingameBuyFuelPanel(); }),
                         [&](ObjRef icon) {
                             c.ui.fuelCan("can", icon, {0, 0}, 80);
                         });
    fuel->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {0, 0});
    ObjRef alert = c.ui.shape("fuelAlert", fuel, {55, 55}, {64, 64}, "circle", Palette::goldTop);
    c.ui.label("mark", alert, "!", 48, {0, 0}, {64, 64}, Palette::outline);
    alert->setActive(false);
    gbm.fuelAlert = alert;
    fuel->setActive(false);
    gbm.fuelGButton = fuel;

    // Right column: skins and the spin wheel, when the remote flags switch them on.
    ObjRef skin = c.ui.roundButton(
        "inGameSkinButton", info, {-100, 700}, 150, ButtonStyle::orange(),
        HubCall::buttons([](GameButtonManager& g) { g.openSkinMenu(); }), [&](ObjRef icon) {
            c.ui.gradient(c.ui.rect("ball", icon, {0, 0}, {80, 80}), "circle", Color::white(),
                          Palette::cyan);
        });
    skin->getComponent<engine::RectTransform>()->setAnchors({1, 0}, {1, 0});
    skin->setActive(false);
    gbm.inGameSkinButton = skin;

    ObjRef spin = c.ui.roundButton(
        "inGameSpinnerButton", info, {-100, 520}, 150, ButtonStyle::gold(),
        HubCall::buttons([](GameButtonManager& g) { g.openMainSpinner(); }), [&](ObjRef icon) {
            c.ui.image(c.ui.rect("wheel", icon, {0, 0}, {86, 86}), "ring", Color::white())
                ->thickness = 12;
            c.ui.shape("hub", icon, {0, 0}, {26, 26}, "circle", Color::white());
        });
    spin->getComponent<engine::RectTransform>()->setAnchors({1, 0}, {1, 0});
    spin->setActive(false);
    gbm.inGameSpinnerButton = spin;

    info->setActive(false);
}

// The time bonus counting down at the top right while a level runs.
void buildAward(GameContent& c) {
    ObjRef award = c.ui.rect("awardPanel", c.hudCanvas, {-170, -410}, {300, 100}, {1, 1});
    c.ui.image(award, "rounded", Palette::well.withAlpha(0.8f), 46);
    c.ui.star("star", award, {-100, 0}, 72, Palette::goldBottom);
    ObjRef bonus = c.ui.label("bonus", award, "700", 56, {35, 0}, {190, 76}, Palette::goldTop);
    c.get<ScoreManager>().bonusText = bonus->getComponent<engine::Text>();
    award->setActive(false);
    c.hub->awardPanel = award;
}

void buildLevelStartBar(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    // Above the ball's start, so the ball is in sight while the bar waits for the first touch.
    ObjRef bar = c.ui.card("LevelStartBar", c.hudCanvas, {0, 250}, {980, 250}, 44);
    c.ui.label("title", bar, "GET READY!", 56, {-130, 70}, {560, 70});
    c.ui.button("boosters", bar, "BOOSTERS", {-300, -40}, {320, 120}, ButtonStyle::purple(),
                HubCall::buttons([](GameButtonManager& g) { g.showBoosterAreaByInGameButton(); }),
                48);
    c.ui.button("shop", bar, "SHOP", {30, -40}, {300, 120}, ButtonStyle::gold(),
                HubCall::buttons([](GameButtonManager& g) { g.openBoosterBuyPanel(); }), 48);
    ObjRef fuel =
        c.ui.button("inGamefuelButton", bar, "FUEL", {330, -40}, {260, 120}, ButtonStyle::red(),
                    HubCall::buttons([](GameButtonManager& g) { g.showingameBuyFuelPanel(); }), 48);
    c.ui.fuelCan("can", fuel, {-85, 7}, 60);
    fuel->find("label")->setLocalPosition({30, 8, 0});
    gbm.inGamefuelButton = fuel;
    c.ui.roundButton("close", bar, {430, 85}, 96, ButtonStyle::grey(),
                     HubCall::buttons([](GameButtonManager& g) { g.closeLevelStartBar(); }),
                     [&](ObjRef icon) {
                         c.ui.label("x", icon, "X", 48, {0, 0}, {60, 60});
                     });
    bar->setActive(false);
    c.hub->levelStartBar = bar;
}

void buildVictory(GameContent& c) {
    ObjRef v = c.ui.rect("victoryAnim", c.hudCanvas, {0, 260}, {1000, 420});
    ObjRef ribbon = c.ui.rect("ribbon", v, {0, 0}, {960, 190});
    c.ui.image(ribbon, "rounded", Palette::orangeLip, 60);
    ObjRef face = c.ui.stretched("face", ribbon);
    face->getComponent<engine::RectTransform>()->stretch(0, 14, 0, 0);
    c.ui.gradient(face, "rounded", Palette::goldTop, Palette::orangeBottom, 60);
    c.ui.label("text", ribbon, "LEVEL CLEARED!", 92, {0, 6}, {900, 150});
    c.ui.star("star1", v, {-250, 170}, 120, Palette::goldBottom);
    c.ui.star("star2", v, {0, 200}, 160, Palette::goldBottom);
    c.ui.star("star3", v, {250, 170}, 120, Palette::goldBottom);
    // Confetti around the ribbon.
    const Color bits[] = {Palette::pink, Palette::cyan, Palette::lime, Palette::goldTop};
    for (int i = 0; i < 12; ++i) {
        float x = -450.0f + 82.0f * float(i);
        float y = (i % 2 ? -150.0f : -125.0f) - float((i * 37) % 40);
        c.ui.shape("confetti" + std::to_string(i), v, {x, y}, {26, 26},
                   i % 3 ? "diamond" : "circle", bits[i % 4]);
    }
    v->setActive(false);
    c.hub->victoryAnim = v;
}

}  // namespace

void buildCanvases(GameContent& c) {
    c.hudCanvas = c.ui.canvas("HudCanvas", 0);
    c.menuCanvas = c.ui.canvas("MenuCanvas", 10);
    c.popupCanvas = c.ui.canvas("PopupCanvas", 20);
    c.overlayCanvas = c.ui.canvas("OverlayCanvas", 30);
}

void buildGameHud(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    buildEnvironment(c);
    hub.gameAreaPanel = c.ui.stretched("gameAreaPanel", c.hudCanvas);

    ObjRef gameui = c.ui.stretched("gameui", c.hudCanvas);
    buildProgress(c, gameui);
    buildGoUp(c, gameui);
    buildBoosterProgress(c, gameui);
    buildAgressionBar(c, gameui);
    gameui->setActive(false);
    hub.gameui = gameui;
    c.get<RemoteConfigManager>().gameui = gameui;

    buildInfo(c);
    buildAward(c);
    ObjRef goUp =
        c.ui.label("goUpText", c.hudCanvas, "GO UP!", 96, {0, 180}, {800, 140}, Palette::goldTop);
    goUp->setActive(false);
    hub.goUpText = goUp;
    buildLevelStartBar(c);
    buildVictory(c);
}

}  // namespace tumbrix::content
