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
using engine::Shape;
using engine::Vec2;

namespace {

// Anchors are fractions of the parent, with y running upwards. A rect anchored at kTop counts its
// pos from the middle of the top edge, so a negative y moves it down into the screen, while at
// kBottom a positive y moves it up.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};

// Soft dark bands at the top and bottom edges, behind the overlay texts.
void buildEnvironment(GameContent& c) {
    ObjRef env = c.ui.stretched("environmentPanel", c.hudCanvas);
    // The band's centre lies half its height from the edge, so it ends flush with it: 340 high at
    // -170 covers 0 to -340 below the top. Change pos and size together. The bottom band does the
    // same with 130 and 260.
    ObjRef top =
        c.ui.rect(env, {.name = "topShade", .pos = {0, -170}, .size = {1080, 340}, .anchor = kTop});
    c.ui.gradient(top, Shape::Rect, Palette::night.withAlpha(0.8f), Palette::night.withAlpha(0));
    ObjRef bottom = c.ui.rect(
        env, {.name = "bottomShade", .pos = {0, 130}, .size = {1080, 260}, .anchor = kBottom});
    // The alphas run the other way round from the top band, so both bands are darkest at the
    // screen edge and fade out towards the play area.
    c.ui.gradient(bottom, Shape::Rect, Palette::night.withAlpha(0), Palette::night.withAlpha(0.7f));
    c.hub->environmentPanel = env;
}

// Builds the level bar and hands out its parts: ProgressManager gets the slider, the hub gets the
// label. The area itself has no hidden state of its own, so it comes up together with gameui.
void buildProgress(GameContent& c, ObjRef gameui) {
    ObjRef area = c.ui.rect(
        gameui, {.name = "progressarea", .pos = {0, -265}, .size = {860, 150}, .anchor = kTop});
    engine::Slider* bar = c.ui.bar(area, {.name = "levelprogress",
                                          .pos = {0, -30},
                                          .size = {700, 56},
                                          .top = Palette::greenTop,
                                          .bottom = Palette::greenBottom});
    // Needs the managers to be on the hub object already, so buildHubObject has to run before
    // this.
    c.get<ProgressManager>().progressBarSlider = bar;
    ObjRef label = c.ui.label(area, {.name = "levelLabel",
                                     .pos = {0, 45},
                                     .size = {600, 80},
                                     .text = "关卡 1",
                                     .fontSize = 60});
    // The hub gets the label's object here, not its Text component, unlike the score fields
    // further down.
    c.hub->progressBarText = label;
    // Start and goal markers at the two ends of the bar.
    ObjRef startDot = c.ui.shape(area, {.name = "startDot",
                                        .pos = {-380, -30},
                                        .size = {84, 84},
                                        .shape = Shape::Circle,
                                        .color = Palette::greenLip});
    // A 72 wide face on the 84 wide dot, raised by 3, leaves a rim of 6 at the sides, 3 above and
    // 9 below, which reads as a raised button edge.
    c.ui.gradient(c.ui.rect(startDot, {.name = "face", .pos = {0, 3}, .size = {72, 72}}),
                  Shape::Circle, Palette::greenTop, Palette::greenBottom);
    ObjRef goal = c.ui.shape(area, {.name = "goalDot",
                                    .pos = {380, -30},
                                    .size = {84, 84},
                                    .shape = Shape::Circle,
                                    .color = Palette::goldLip});
    c.ui.star(goal, {.name = "star", .pos = {0, 3}, .size = 64, .color = Palette::goldBottom});
}

void buildGoUp(GameContent& c, ObjRef gameui) {
    ObjRef hint =
        c.ui.rect(gameui, {.name = "goup", .pos = {0, 560}, .size = {700, 420}, .anchor = kBottom});
    ObjRef arrow = c.ui.rect(hint, {.name = "arrow", .pos = {0, 70}, .size = {220, 260}});
    // Head and shaft overlap so the arrow has no seam: the head spans y from -15 to 135 and the
    // shaft from -115 to 5, which makes 20 units in common. Keep some overlap when resizing either
    // part.
    c.ui.gradient(c.ui.rect(arrow, {.name = "head", .pos = {0, 60}, .size = {220, 150}}),
                  Shape::Triangle, Palette::goldTop, Palette::orangeBottom);
    c.ui.gradient(c.ui.rect(arrow, {.name = "shaft", .pos = {0, -55}, .size = {90, 120}}),
                  Shape::RoundedRect, Palette::orangeTop, Palette::orangeBottom, 18);
    c.ui.label(hint, {.name = "text",
                      .pos = {0, -140},
                      .size = {700, 90},
                      .text = "DRAG & RELEASE TO FLING UP!",
                      .fontSize = 56});
    // Hidden on its own, apart from gameui, so showing gameui does not bring the hint up with it.
    hint->setActive(false);
}

void buildBoosterProgress(GameContent& c, ObjRef gameui) {
    // Takes exactly the place and size of the level progress area, and its bar matches the level
    // bar too. The two would cover each other, so whoever shows this one has to hide the other.
    ObjRef area = c.ui.rect(
        gameui, {.name = "boosterprogress", .pos = {0, -265}, .size = {860, 150}, .anchor = kTop});
    engine::Slider* bar = c.ui.bar(area, {.name = "boosterbar",
                                          .pos = {0, -30},
                                          .size = {700, 56},
                                          .top = Palette::purpleTop,
                                          .bottom = Palette::purpleBottom});
    // A second slider field of the same manager; the level bar goes to progressBarSlider. Mixing
    // them up would compile, as both are plain sliders.
    c.get<ProgressManager>().progressBarSliderBooster = bar;
    c.ui.label(area, {.name = "title",
                      .pos = {0, 45},
                      .size = {700, 70},
                      .text = "BOOSTER PROGRESS",
                      .fontSize = 52,
                      .color = Palette::textSoft});
    area->setActive(false);
}

// The aggression bar under the level progress, with "MAX!" over it while aggression mode is
// on; the whole bar only comes up when the remote switch turns the feature on.
void buildAgressionBar(GameContent& c, ObjRef gameui) {
    AgressionManager& agression = c.get<AgressionManager>();
    // Sits just below the progress area, which ends 340 under the top edge, while this bar starts
    // at 355. The shift of -30 makes it end at x = 180. On a canvas 1080 wide the bonus panel,
    // which shares this height, begins at 220, so they do not touch.
    engine::Slider* bar = c.ui.bar(gameui, {.name = "agressionbar",
                                            .pos = {-30, -375},
                                            .size = {420, 40},
                                            .top = Palette::goldTop,
                                            .bottom = Palette::redBottom});
    ObjRef barObj = bar->obj();
    // The bar is built without an anchor, so it is tied to the top centre afterwards; its pos is
    // meant as an offset from there. Giving the same point for both anchors keeps the bar's own
    // size instead of stretching it with the parent.
    barObj->getComponent<engine::RectTransform>()->setAnchors(kTop, kTop);
    ObjRef max = c.ui.label(barObj, {.name = "maxAnim",
                                     .pos = {0, 2},
                                     .size = {240, 70},
                                     .text = "MAX!",
                                     .fontSize = 52,
                                     .color = Palette::goldTop});
    // The label is a child of the bar and has its own active state: it is seen only when both are
    // active. Showing the bar therefore leaves "MAX!" hidden until it is switched on as well.
    max->setActive(false);
    barObj->setActive(false);
    agression.agressionSlider = bar;
    agression.maxAnim = max;
}

// Score on the top left, the pause button and the in-game buttons along the edges.
void buildInfo(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    // Not a canvas of its own but a full-size panel inside the HUD canvas, so it shares that
    // canvas's sorting and can be shown or hidden as one piece.
    ObjRef info = c.ui.stretched("infoCanvas", c.hudCanvas);
    gbm.infoCanvas = info;

    // The two callbacks differ in lifetime. The icon one captures c by reference, so it may only
    // run while c is alive, whereas onClick keeps nothing from this function and finds the manager
    // through the hub when clicked.
    ObjRef pause = c.ui.roundButton(info, {.name = "pauseButton",
                                           .pos = {110, -95},
                                           .diameter = 120,
                                           .style = ButtonStyle::blue(),
                                           .onClick = HubCall::on(&GameButtonManager::quitAction),
                                           .icon = [&](ObjRef icon) {
                                               // Two bars 20 wide centred at -16 and 16 leave a gap
                                               // of 12 between them.
                                               c.ui.shape(icon, {.name = "barL",
                                                                 .pos = {-16, 0},
                                                                 .size = {20, 56},
                                                                 .shape = Shape::RoundedRect,
                                                                 .radius = 6});
                                               c.ui.shape(icon, {.name = "barR",
                                                                 .pos = {16, 0},
                                                                 .size = {20, 56},
                                                                 .shape = Shape::RoundedRect,
                                                                 .radius = 6});
                                           }});
    // Moves the anchor to the top left corner, so the button keeps its distance from that corner
    // on any screen shape: its centre is 110 in and 95 down, which with a radius of 60 leaves 50
    // units at the side and 35 above.
    pause->getComponent<engine::RectTransform>()->setAnchors({0, 1}, {0, 1});

    // Anchored to the top right corner. A centre 170 in with a half width of 150 leaves a margin
    // of 20; the bonus panel uses the same x and width, so the two line up.
    ObjRef scoreCard = c.ui.rect(
        info, {.name = "score", .pos = {-170, -105}, .size = {300, 150}, .anchor = {1, 1}});
    c.ui.image(scoreCard, Shape::RoundedRect, Palette::well.withAlpha(0.8f), 50);
    c.ui.label(scoreCard, {.name = "title",
                           .pos = {0, 35},
                           .size = {260, 60},
                           .text = "SCORE",
                           .fontSize = 48,
                           .color = Palette::textSoft});
    ObjRef scoreText = c.ui.label(
        scoreCard,
        {.name = "value", .pos = {0, -25}, .size = {270, 70}, .text = "0", .fontSize = 60});
    // ScoreManager takes the Text component itself, not the object, so the label must keep that
    // component for as long as the manager uses it.
    c.get<ScoreManager>().scoreText = scoreText->getComponent<engine::Text>();

    // Left column: booster by video and the fuel gauge.
    ObjRef booster = c.ui.roundButton(
        info, {.name = "inGameboosterButton",
               .pos = {100, 700},
               .diameter = 150,
               .style = ButtonStyle::purple(),
               .onClick = HubCall::on(&GameButtonManager::inGameBoosterButton),
               .icon = [&](ObjRef icon) {
                   c.ui.shape(
                       icon,
                       {.name = "blade", .pos = {0, 8}, .size = {40, 90}, .shape = Shape::Diamond});
                   c.ui.shape(icon, {.name = "guard",
                                     .pos = {0, -30},
                                     .size = {70, 14},
                                     .shape = Shape::RoundedRect,
                                     .color = Palette::goldTop,
                                     .radius = 6});
               }});
    // Anchored to the bottom left corner, where y counts upwards. The two buttons of this column
    // stand at 700 and 520; with a diameter of 150 that leaves 30 units between them. The right
    // column mirrors the same numbers.
    booster->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {0, 0});
    c.ui.videoBadge(booster, {.name = "ad", .pos = {45, -50}, .size = 50});
    // This button, the fuel gauge and the two on the right each start hidden on their own, so
    // showing the info panel brings up just the pause button and the score until one of them is
    // switched on.
    booster->setActive(false);
    gbm.inGameboosterButton = booster;

    // Opens the same fuel panel as the FUEL button of the level start bar, but is a separate
    // object with its own field.
    ObjRef fuel = c.ui.roundButton(
        info, {.name = "fuelGButton",
               .pos = {100, 520},
               .diameter = 150,
               .style = ButtonStyle::red(),
               .onClick = HubCall::on(&GameButtonManager::showingameBuyFuelPanel),
               .icon = [&](ObjRef icon) { c.ui.fuelCan(icon, {.name = "can", .size = 80}); }});
    fuel->getComponent<engine::RectTransform>()->setAnchors({0, 0}, {0, 0});
    // The badge sits on the button's upper right rim: its centre is about 78 units from the middle
    // (55 both ways), against a radius of 75. As a child of the button it cannot show while the
    // button is hidden.
    ObjRef alert = c.ui.shape(fuel, {.name = "fuelAlert",
                                     .pos = {55, 55},
                                     .size = {64, 64},
                                     .shape = Shape::Circle,
                                     .color = Palette::goldTop});
    c.ui.label(
        alert,
        {.name = "mark", .size = {64, 64}, .text = "!", .fontSize = 48, .color = Palette::outline});
    alert->setActive(false);
    gbm.fuelAlert = alert;
    fuel->setActive(false);
    gbm.fuelGButton = fuel;

    // Right column: skins and the spin wheel, when the remote flags switch them on.
    ObjRef skin = c.ui.roundButton(
        info, {.name = "inGameSkinButton",
               .pos = {-100, 700},
               .diameter = 150,
               .style = ButtonStyle::orange(),
               .onClick = HubCall::on(&GameButtonManager::openSkinMenu),
               .icon = [&](ObjRef icon) {
                   c.ui.gradient(c.ui.rect(icon, {.name = "ball", .size = {80, 80}}), Shape::Circle,
                                 Color::white(), Palette::cyan);
               }});
    skin->getComponent<engine::RectTransform>()->setAnchors({1, 0}, {1, 0});
    skin->setActive(false);
    gbm.inGameSkinButton = skin;

    ObjRef spin = c.ui.roundButton(
        info, {.name = "inGameSpinnerButton",
               .pos = {-100, 520},
               .diameter = 150,
               .style = ButtonStyle::gold(),
               .onClick = HubCall::on(&GameButtonManager::openMainSpinner),
               .icon = [&](ObjRef icon) {
                   // The ring's line width is set on the image that the call returns, since it is
                   // not among the arguments passed here.
                   c.ui.image(c.ui.rect(icon, {.name = "wheel", .size = {86, 86}}), Shape::Ring,
                              Color::white())
                       ->thickness = 12;
                   c.ui.shape(icon, {.name = "hub", .size = {26, 26}, .shape = Shape::Circle});
               }});
    spin->getComponent<engine::RectTransform>()->setAnchors({1, 0}, {1, 0});
    spin->setActive(false);
    gbm.inGameSpinnerButton = spin;

    // Done last, after the children have set their own states; this hides the whole panel without
    // changing theirs.
    info->setActive(false);
}

// The time bonus counting down at the top right while a level runs.
void buildAward(GameContent& c) {
    // Placed on the HUD canvas rather than in the info panel, so it can be shown and hidden
    // independently of the score.
    ObjRef award = c.ui.rect(
        c.hudCanvas,
        {.name = "awardPanel", .pos = {-170, -410}, .size = {300, 100}, .anchor = {1, 1}});
    c.ui.image(award, Shape::RoundedRect, Palette::well.withAlpha(0.8f), 46);
    c.ui.star(award, {.name = "star", .pos = {-100, 0}, .size = 72, .color = Palette::goldBottom});
    // The number fits beside the star with little to spare: the star ends at x = -64 and the text
    // box starts at -60. A larger star or a wider box would make them overlap.
    ObjRef bonus = c.ui.label(award, {.name = "bonus",
                                      .pos = {35, 0},
                                      .size = {190, 76},
                                      .text = "700",
                                      .fontSize = 56,
                                      .color = Palette::goldTop});
    // The "700" is just the text the label is built with; ScoreManager gets the component here and
    // can write to it from then on.
    c.get<ScoreManager>().bonusText = bonus->getComponent<engine::Text>();
    award->setActive(false);
    c.hub->awardPanel = award;
}

// Builds a card with a title, three buttons in a row and a close button. Each action goes to
// GameButtonManager at click time; the hub keeps the bar and GameButtonManager keeps the fuel
// button.
void buildLevelStartBar(GameContent& c) {
    GameButtonManager& gbm = *c.buttons;
    // Above the ball's start, so the ball is in sight while the bar waits for the first touch.
    ObjRef bar = c.ui.card(
        c.hudCanvas, {.name = "LevelStartBar", .pos = {0, 250}, .size = {980, 250}, .radius = 44});
    c.ui.label(bar, {.name = "title",
                     .pos = {-130, 70},
                     .size = {560, 70},
                     .text = "GET READY!",
                     .fontSize = 56});
    // The row is spaced by hand: the buttons cover x from -460 to -140, -120 to 180 and 200 to
    // 460. That leaves gaps of 20 and a margin of 30 to the card's sides, so widening one means
    // moving the others.
    c.ui.button(bar, {.name = "boosters",
                      .pos = {-300, -40},
                      .size = {320, 120},
                      .caption = "BOOSTERS",
                      .fontSize = 48,
                      .style = ButtonStyle::purple(),
                      .onClick = HubCall::on(&GameButtonManager::showBoosterAreaByInGameButton)});
    c.ui.button(bar, {.name = "shop",
                      .pos = {30, -40},
                      .size = {300, 120},
                      .caption = "SHOP",
                      .fontSize = 48,
                      .style = ButtonStyle::gold(),
                      .onClick = HubCall::on(&GameButtonManager::openBoosterBuyPanel)});
    ObjRef fuel =
        c.ui.button(bar, {.name = "inGamefuelButton",
                          .pos = {330, -40},
                          .size = {260, 120},
                          .caption = "FUEL",
                          .fontSize = 48,
                          .style = ButtonStyle::red(),
                          .onClick = HubCall::on(&GameButtonManager::showingameBuyFuelPanel)});
    c.ui.fuelCan(fuel, {.name = "can", .pos = {-85, 7}, .size = 60});
    // Shifts the caption right to make room for the can on the left. This relies on the button
    // builder naming its caption child "label"; the two names have to stay in step.
    fuel->find("label")->setLocalPosition({30, 8, 0});
    gbm.inGamefuelButton = fuel;
    // Overlaps the card's corner on purpose of layout: it reaches y = 133 while the card ends at
    // 125. The title box stops at x = 150, well short of the button's left side at 382.
    c.ui.roundButton(
        bar, {.name = "close",
              .pos = {430, 85},
              .diameter = 96,
              .style = ButtonStyle::grey(),
              .onClick = HubCall::on(&GameButtonManager::closeLevelStartBar),
              .icon = [&](ObjRef icon) {
                  c.ui.label(icon, {.name = "x", .size = {60, 60}, .text = "X", .fontSize = 48});
              }});
    bar->setActive(false);
    c.hub->levelStartBar = bar;
}

// Builds the banner as a plain container holding the ribbon, stars and confetti, so showing or
// hiding that one object covers them all.
void buildVictory(GameContent& c) {
    ObjRef v =
        c.ui.rect(c.hudCanvas, {.name = "victoryAnim", .pos = {0, 260}, .size = {1000, 420}});
    ObjRef ribbon = c.ui.rect(v, {.name = "ribbon", .size = {960, 190}});
    c.ui.image(ribbon, Shape::RoundedRect, Palette::orangeLip, 60);
    ObjRef face = c.ui.stretched("face", ribbon);
    // Covers the ribbon except for a strip of 14 units along one side, where the lip colour
    // beneath stays visible as an edge.
    face->getComponent<engine::RectTransform>()->stretch(0, 14, 0, 0);
    c.ui.gradient(face, Shape::RoundedRect, Palette::goldTop, Palette::orangeBottom, 60);
    c.ui.label(ribbon, {.name = "text",
                        .pos = {0, 6},
                        .size = {900, 150},
                        .text = "LEVEL CLEARED!",
                        .fontSize = 92});
    // The side stars start at y = 110 and the larger middle one at 120, all above the ribbon's top
    // at 95. The middle star reaches 280, beyond the container's half height of 210, so the
    // container's rect does not bound the drawing.
    c.ui.star(v, {.name = "star1", .pos = {-250, 170}, .size = 120, .color = Palette::goldBottom});
    c.ui.star(v, {.name = "star2", .pos = {0, 200}, .size = 160, .color = Palette::goldBottom});
    c.ui.star(v, {.name = "star3", .pos = {250, 170}, .size = 120, .color = Palette::goldBottom});
    // Confetti around the ribbon.
    const Color bits[] = {Palette::pink, Palette::cyan, Palette::lime, Palette::goldTop};
    // The pattern is computed, not random, so it is the same at each build. The number of pieces
    // goes with the step in x: 12 pieces 82 apart run from -450 to 452, about the width of the
    // ribbon.
    for (int i = 0; i < 12; ++i) {
        float x = -450.0f + 82.0f * float(i);
        // Odd pieces start lower than even ones, and the remainder adds an uneven drop below 40.
        // Piece 0 lands at -125, piece 1 at -150 - 37 = -187 and piece 2 at -125 - 34 = -159. All
        // stay below the ribbon, whose lower edge is at -95.
        float y = (i % 2 ? -150.0f : -125.0f) - float((i * 37) % 40);
        // Every third piece is a circle and the colours repeat every four, so within the 12 pieces
        // each colour comes once as a circle and twice as a diamond. The 4 in the index has to
        // match the length of bits.
        c.ui.shape(v, {.name = "confetti" + std::to_string(i),
                       .pos = {x, y},
                       .size = {26, 26},
                       .shape = i % 3 ? Shape::Diamond : Shape::Circle,
                       .color = bits[i % 4]});
    }
    v->setActive(false);
    c.hub->victoryAnim = v;
}

}  // namespace

// Has to run before the screen builders, which attach their panels to these canvases. The second
// argument is the sorting order: popups at 20 cover menus at 10, and both cover the HUD at 0. The
// steps of 10 leave room for a canvas in between.
void buildCanvases(GameContent& c) {
    c.hudCanvas = c.ui.canvas("HudCanvas", 0);
    c.menuCanvas = c.ui.canvas("MenuCanvas", 10);
    c.popupCanvas = c.ui.canvas("PopupCanvas", 20);
    c.overlayCanvas = c.ui.canvas("OverlayCanvas", 30);
}

// Expects the hub object with its managers and the canvases to exist already. The order of the
// calls is also the stacking order on the HUD canvas: the shade bands come first to stay behind
// the rest, the victory banner last to lie over it.
void buildGameHud(GameContent& c) {
    GlobalVariables& hub = *c.hub;
    buildEnvironment(c);
    hub.gameAreaPanel = c.ui.stretched("gameAreaPanel", c.hudCanvas);

    ObjRef gameui = c.ui.stretched("gameui", c.hudCanvas);
    buildProgress(c, gameui);
    buildGoUp(c, gameui);
    buildBoosterProgress(c, gameui);
    buildAgressionBar(c, gameui);
    // Hides the group as a whole. When it is shown again, the level progress appears, while the
    // fling hint, booster progress and aggression bar keep their own hidden state.
    gameui->setActive(false);
    hub.gameui = gameui;
    // The remote config manager holds the same object as the hub, so replacing gameui later means
    // updating both fields.
    c.get<RemoteConfigManager>().gameui = gameui;

    buildInfo(c);
    buildAward(c);
    // Separate from the "goup" hint inside gameui: this text hangs directly on the HUD canvas, so
    // it can be shown even while gameui is hidden.
    ObjRef goUp = c.ui.label(c.hudCanvas, {.name = "goUpText",
                                           .pos = {0, 180},
                                           .size = {800, 140},
                                           .text = "GO UP!",
                                           .fontSize = 96,
                                           .color = Palette::goldTop});
    goUp->setActive(false);
    hub.goUpText = goUp;
    buildLevelStartBar(c);
    buildVictory(c);
}

}  // namespace tumbrix::content
