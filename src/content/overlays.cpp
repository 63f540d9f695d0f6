// The overlays on top of everything: "Preparing..." while start-up waits for the ads, the
// first-launch tutorial hints, and the level-1 hint of the main tutorial.

#include "content/hub_call.h"
#include "content/palette.h"
#include "content/screens.h"
#include "core/global_variables.h"
#include "online/remote_config_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/game_button_manager.h"
#include "ui/tutorial_manager.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

namespace {

// A pointing hand made of rounded shapes.
ObjRef hand(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    // The root is a plain 200 by 260 holder without an image of its own, so moving or hiding it
    // takes all four shapes along. The finger spans y 0 to 140 and the palm -115 to 35, and that
    // overlap makes them read as one hand.
    ObjRef h = c.ui.rect(parent, {.name = name, .pos = pos, .size = {200, 260}});
    c.ui.shape(h, {.name = "finger", .pos = {-20, 70}, .size = {56, 140}, .shape = Shape::Capsule});
    c.ui.shape(h, {.name = "palm",
                   .pos = {10, -40},
                   .size = {150, 150},
                   .shape = Shape::RoundedRect,
                   .radius = 50});
    c.ui.shape(h, {.name = "thumb", .pos = {-85, -20}, .size = {50, 100}, .shape = Shape::Capsule});
    // The ring is centred at y 150, just past the fingertip at 140, to mark the touch. The
    // thickness is set through the Image component without a null check, so the shape built here
    // must carry one.
    c.ui.shape(h, {.name = "touch",
                   .pos = {-20, 150},
                   .size = {90, 90},
                   .shape = Shape::Ring,
                   .color = Palette::goldTop})
        ->getComponent<engine::Image>()
        ->thickness = 8;
    return h;
}

// Builds the start-up screen and leaves it hidden; start-up code reaches it through the hub's
// preparing handle.
void buildPreparing(GameContent& c) {
    ObjRef p = c.ui.stretched("preparing", c.overlayCanvas);
    // The full-screen backdrop is a raycast target, so it catches presses meant for the screens
    // beneath while start-up is still waiting.
    c.ui.gradient(p, Shape::Rect, Palette::navyLight, Palette::night)->raycastTarget = true;
    ObjRef logo = c.ui.rect(p, {.name = "logo", .pos = {0, 260}, .size = {600, 600}});
    // The glow is made before the ball and is more than twice as wide, 600 against 280, so it
    // shows around it. Its second colour has alpha 0, which lets it fade out instead of ending in
    // a hard edge.
    c.ui.gradient(c.ui.rect(logo, {.name = "glow", .size = {600, 600}}), Shape::Circle,
                  Palette::purpleTop.withAlpha(0.45f), Palette::blueBottom.withAlpha(0));
    c.ui.gradient(c.ui.rect(logo, {.name = "ball", .size = {280, 280}}), Shape::Circle,
                  Color::white(), Palette::cyan);
    c.ui.label(
        p,
        {.name = "title", .pos = {0, -120}, .size = {800, 140}, .text = "TUMBRIX", .fontSize = 96});
    c.ui.spinner(p, {.name = "spinner", .pos = {0, -360}, .size = 170, .color = Palette::goldTop});
    c.ui.label(p, {.name = "text",
                   .pos = {0, -540},
                   .size = {700, 100},
                   .text = "Preparing...",
                   .fontSize = 64,
                   .color = Palette::textSoft});
    p->setActive(false);
    c.hub->preparing = p;
}

// The first-launch hints; they take no presses, so the practice flings reach the ball.
void buildTutorial(GameContent& c) {
    // TutorialManager gets a handle to each part it has to switch or write to. The starting state
    // set here is the "hold" step: its text and hand stay active, while the aim and hit parts
    // begin hidden.
    auto& tm = c.get<TutorialManager>();
    ObjRef panel = c.ui.stretched("tutorialPanel", c.overlayCanvas);
    // The anchor is the middle of the top edge, so the negative y moves the banner down from there
    // on any screen height.
    ObjRef banner = c.ui.rect(
        panel, {.name = "banner", .pos = {0, -340}, .size = {940, 200}, .anchor = {0.5f, 1}});
    // Unlike the "Preparing..." backdrop, this image is not made a raycast target; keep it so, or
    // it could take the practice drags.
    c.ui.image(banner, Shape::RoundedRect, Palette::well.withAlpha(0.85f), 60);
    ObjRef holdText = c.ui.label(
        banner, {.name = "holdText", .size = {880, 120}, .text = "HOLD ANYWHERE", .fontSize = 72});
    tm.holdText = holdText;
    ObjRef aimText = c.ui.label(banner, {.name = "aimText",
                                         .pos = {0, 20},
                                         .size = {880, 100},
                                         .text = "DRAG TO AIM, RELEASE TO FLING",
                                         .fontSize = 60});
    aimText->setActive(false);
    tm.aimText = aimText;
    // The counter is a child of aimText and so appears and disappears with it. Its centre lies at
    // 20 - 80 = -60 in the banner, and with a height of 80 it ends at -100, exactly the banner's
    // lower edge.
    ObjRef left = c.ui.rect(aimText, {.name = "flingsLeft", .pos = {0, -80}, .size = {600, 80}});
    ObjRef value = c.ui.label(left, {.name = "value",
                                     .size = {200, 80},
                                     .text = "3",
                                     .fontSize = 60,
                                     .color = Palette::goldTop});
    // The manager gets the Text component rather than the object, so it can rewrite the number
    // directly; "3" is only the text shown until then.
    tm.aimTextVal = value->getComponent<engine::Text>();
    ObjRef hit = c.ui.label(banner, {.name = "hitTheEnemyText",
                                     .size = {880, 120},
                                     .text = "HIT THE ENEMY!",
                                     .fontSize = 80,
                                     .color = Palette::redTop});
    hit->setActive(false);
    tm.hitTheEnemyText = hit;

    tm.holdAnim = hand(c, "holdAnim", panel, {60, -520});
    // Hand and arrow share one parent, so a single setActive on aimAnim switches the whole aiming
    // picture.
    ObjRef aim = c.ui.rect(panel, {.name = "aimAnim", .pos = {0, -480}, .size = {600, 500}});
    hand(c, "hand", aim, {120, -80});
    c.ui.gradient(c.ui.rect(aim, {.name = "arrow", .pos = {-120, 120}, .size = {120, 160}}),
                  Shape::Triangle, Palette::goldTop, Palette::orangeBottom);
    aim->setActive(false);
    tm.aimAnim = aim;
    // This reads the handle as it is now, so infoCanvas must already be set when the overlays are
    // built.
    tm.infoCanvas = c.buttons->infoCanvas;
    panel->setActive(false);
    c.hub->tutorialPanel = panel;
    // The hub and the remote config manager refer to the same panel; replace both handles
    // together.
    c.get<RemoteConfigManager>().tutorialPanel = panel;
}

// The level-1 hint, closed by its own button.
void buildMainTutorial(GameContent& c) {
    // Anchored to the middle of the bottom edge, so y 520 is measured upwards from there.
    ObjRef panel = c.ui.rect(
        c.overlayCanvas,
        {.name = "mainTutorial", .pos = {0, 520}, .size = {900, 520}, .anchor = {0.5f, 0}});
    ObjRef card = c.ui.card(panel, {.name = "card", .size = {900, 520}, .radius = 50});
    // The hand's 200-wide box covers x -400 to -200, and the 620-wide text centred at 110 starts
    // at -200, so the two meet without overlapping. Widening either needs the other moved.
    hand(c, "hand", card, {-300, 20});
    c.ui.label(card, {.name = "text",
                      .pos = {110, 90},
                      .size = {620, 240},
                      .text = "Drag back, aim and release to fling the ball up!",
                      .fontSize = 56});
    c.ui.button(card, {.name = "gotIt",
                       .pos = {110, -150},
                       .size = {420, 140},
                       .caption = "GOT IT",
                       .fontSize = 64,
                       .style = ButtonStyle::green(),
                       .onClick = HubCall::on(&GameButtonManager::closeMainTutorial)});
    panel->setActive(false);
    // closeMainTutorial is a GameButtonManager method, so that manager is given the panel. Hiding
    // the panel also hides the card, text and button inside it.
    c.buttons->mainTutorial = panel;
}

}  // namespace

// Needs overlayCanvas, the hub and the button manager in place beforehand. All three overlays end
// up inactive, so building them shows nothing yet.
void buildOverlays(GameContent& c) {
    buildTutorial(c);
    buildMainTutorial(c);
    buildPreparing(c);
}

}  // namespace tumbrix::content
