// The menu's lucky wheel: eight prize segments, a pointer, the prize and the spin button.

#include "content/hub_call.h"
#include "content/palette.h"
#include "content/panel_parts.h"
#include "content/screens.h"
#include "economy/spin_manager.h"
#include "platform/game_object.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "ui/game_button_manager.h"

#include <cmath>

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

void buildSpinnerPanel(GameContent& c) {
    const Vec2 size{960, 1450};
    ObjRef card;
    ObjRef panel =
        c.ui.modal("mainSpinner", c.popupCanvas, "LUCKY SPIN", size, ButtonStyle::gold(), &card);
    closeButton(c, card, size,
                HubCall::buttons([](GameButtonManager& g) { g.closeMainSpinner(); }));
    auto* spin = panel->addComponent<SpinManager>();

    ObjRef wheel = c.ui.rect("spinner", card, {0, 180}, {700, 700});
    c.ui.image(wheel, "circle", Palette::goldLip);
    const Color slices[] = {Palette::orangeBottom, Palette::blueBottom, Palette::greenBottom,
                            Palette::purpleBottom};
    const char* prizes[] = {"100", "x2", "200", "x3", "50", "x4", "300", "x5"};
    // Eight radial slices, each an eighth of the face, clockwise from the top.
    for (int i = 0; i < 8; ++i) {
        ObjRef q = c.ui.stretched("slice" + std::to_string(i), wheel, 20);
        engine::Image* img = c.ui.image(q, "circle", slices[i % 4]);
        img->fillMethod = engine::FillMethod::Radial360;
        img->fillOrigin = 2;
        img->fillClockwise = true;
        img->setFillAmount(float(8 - i) / 8.0f);
    }
    for (int i = 0; i < 8; ++i) {
        float a = engine::kPi * 0.5f - engine::kPi * (float(i) + 0.5f) / 4.0f;
        c.ui.label("prize" + std::to_string(i), wheel, prizes[i], 60,
                   {230 * std::cos(a), 230 * std::sin(a)}, {160, 80});
    }
    c.ui.image(c.ui.stretched("rim", wheel, 8), "ring", Color::white())->thickness = 12;
    c.ui.gradient(c.ui.rect("hub", wheel, {0, 0}, {140, 140}), "circle", Palette::goldTop,
                  Palette::goldBottom);
    spin->spinner = wheel;
    ObjRef pointer = c.ui.rect("pointer", card, {0, 560}, {90, 130});
    c.ui.image(pointer, "diamond", Palette::redBottom);
    spin->ownCollider = pointer;

    ObjRef prize = c.ui.rect("claimText", card, {40, -250}, {360, 110});
    c.ui.text(prize, "100", 84, Palette::goldTop);
    spin->claimText = prize;
    spin->goldIcon = c.ui.coin("goldIcon", card, {-170, -250}, 100);
    ObjRef booster =
        c.ui.label("boosterText", card, "BOOSTER!", 72, {0, -250}, {500, 110}, Palette::purpleTop);
    booster->setActive(false);
    spin->boosterText = booster;

    engine::Ref<SpinManager> wheelRef = spin;
    ObjRef claim = c.ui.button(
        "claim", card, "SPIN", {0, -470}, {600, 170}, ButtonStyle::green(),
        [wheelRef] {
            if (SpinManager* s = wheelRef.get()) s->claim();
        },
        84);
    c.ui.videoBadge("ad", claim, {220, 6}, 64);
    spin->nofillAlert = toast(c, "nofillAlert", card, "NO VIDEO RIGHT NOW", ButtonStyle::red());
    panel->setActive(false);
    c.buttons->mainSpinner = panel;
}

}  // namespace tumbrix::content
