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
using engine::Vec2;

namespace {

// A pointing hand made of rounded shapes.
ObjRef hand(GameContent& c, const std::string& name, ObjRef parent, Vec2 pos) {
    ObjRef h = c.ui.rect(name, parent, pos, {200, 260});
    c.ui.shape("finger", h, {-20, 70}, {56, 140}, "capsule", Color::white());
    c.ui.shape("palm", h, {10, -40}, {150, 150}, "rounded", Color::white(), 50);
    c.ui.shape("thumb", h, {-85, -20}, {50, 100}, "capsule", Color::white());
    c.ui.shape("touch", h, {-20, 150}, {90, 90}, "ring", Palette::goldTop)
        ->getComponent<engine::Image>()
        ->thickness = 8;
    return h;
}

void buildPreparing(GameContent& c) {
    ObjRef p = c.ui.stretched("preparing", c.overlayCanvas);
    c.ui.gradient(p, "rect", Palette::navyLight, Palette::night)->raycastTarget = true;
    ObjRef logo = c.ui.rect("logo", p, {0, 260}, {600, 600});
    c.ui.gradient(c.ui.rect("glow", logo, {0, 0}, {600, 600}), "circle",
                  Palette::purpleTop.withAlpha(0.45f), Palette::blueBottom.withAlpha(0));
    c.ui.gradient(c.ui.rect("ball", logo, {0, 0}, {280, 280}), "circle", Color::white(),
                  Palette::cyan);
    c.ui.label("title", p, "TUMBRIX", 96, {0, -120}, {800, 140});
    c.ui.spinner("spinner", p, {0, -360}, 170, Palette::goldTop);
    c.ui.label("text", p, "Preparing...", 64, {0, -540}, {700, 100}, Palette::textSoft);
    p->setActive(false);
    c.hub->preparing = p;
}

// The first-launch hints; they take no presses, so the practice flings reach the ball.
void buildTutorial(GameContent& c) {
    auto& tm = c.get<TutorialManager>();
    ObjRef panel = c.ui.stretched("tutorialPanel", c.overlayCanvas);
    ObjRef banner = c.ui.rect("banner", panel, {0, -340}, {940, 200}, {0.5f, 1});
    c.ui.image(banner, "rounded", Palette::well.withAlpha(0.85f), 60);
    ObjRef holdText = c.ui.label("holdText", banner, "HOLD ANYWHERE", 72, {0, 0}, {880, 120});
    tm.holdText = holdText;
    ObjRef aimText =
        c.ui.label("aimText", banner, "DRAG TO AIM, RELEASE TO FLING", 60, {0, 20}, {880, 100});
    aimText->setActive(false);
    tm.aimText = aimText;
    ObjRef left = c.ui.rect("flingsLeft", aimText, {0, -80}, {600, 80});
    ObjRef value = c.ui.label("value", left, "3", 60, {0, 0}, {200, 80}, Palette::goldTop);
    tm.aimTextVal = value->getComponent<engine::Text>();
    ObjRef hit = c.ui.label("hitTheEnemyText", banner, "HIT THE ENEMY!", 80, {0, 0}, {880, 120},
                            Palette::redTop);
    hit->setActive(false);
    tm.hitTheEnemyText = hit;

    tm.holdAnim = hand(c, "holdAnim", panel, {60, -520});
    ObjRef aim = c.ui.rect("aimAnim", panel, {0, -480}, {600, 500});
    hand(c, "hand", aim, {120, -80});
    c.ui.gradient(c.ui.rect("arrow", aim, {-120, 120}, {120, 160}), "triangle", Palette::goldTop,
                  Palette::orangeBottom);
    aim->setActive(false);
    tm.aimAnim = aim;
    tm.infoCanvas = c.buttons->infoCanvas;
    panel->setActive(false);
    c.hub->tutorialPanel = panel;
    c.get<RemoteConfigManager>().tutorialPanel = panel;
}

// The level-1 hint, closed by its own button.
void buildMainTutorial(GameContent& c) {
    ObjRef panel = c.ui.rect("mainTutorial", c.overlayCanvas, {0, 520}, {900, 520}, {0.5f, 0});
    ObjRef card = c.ui.card("card", panel, {0, 0}, {900, 520}, 50);
    hand(c, "hand", card, {-300, 20});
    c.ui.label("text", card, "Drag back, aim and release to fling the ball up!", 56, {110, 90},
               {620, 240});
    c.ui.button("gotIt", card, "GOT IT", {110, -150}, {420, 140}, ButtonStyle::green(),
                HubCall::buttons([](GameButtonManager& g) { g.closeMainTutorial(); }), 64);
    panel->setActive(false);
    c.buttons->mainTutorial = panel;
}

}  // namespace

void buildOverlays(GameContent& c) {
    buildTutorial(c);
    buildMainTutorial(c);
    buildPreparing(c);
}

}  // namespace tumbrix::content
