/*
 * Builds small pieces that dialog screens share and wires the continue button of the
 * level-complete panels. The live toast and the toast template go through one fill function, so
 * they look alike and differ only in how their root object is made. The continue wiring works at
 * two moments: a click hides the rival buttons and starts the gift sequence, and the panel's next
 * opening shows everything again.
 */
#include "content/panel_parts.h"

#include "content/hub_call.h"
#include "content/on_open.h"
#include "content/palette.h"
#include "economy/gift_manager.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

namespace tumbrix::content {

using engine::ObjRef;
using engine::Shape;
using engine::Vec2;

ObjRef closeButton(GameContent& c, ObjRef card, Vec2 cardSize, std::function<void()> onClick) {
    // On a 900 by 520 card the centre lands at (410, 220). With a radius of 60 the button reaches
    // 20 units past the card's top and right edges.
    return c.ui.roundButton(
        card, {.name = "close",
               .pos = {cardSize.x * 0.5f - 40, cardSize.y * 0.5f - 40},
               .diameter = 120,
               .style = ButtonStyle::red(),
               .onClick = std::move(onClick),
               .icon = [&](ObjRef icon) {
                   c.ui.label(icon, {.name = "x", .size = {80, 80}, .text = "X", .fontSize = 60});
               }});
}

namespace {
void fillToast(GameContent& c, ObjRef t, const ToastDef& def) {
    c.ui.image(t, Shape::RoundedRect, def.accent.lip, 50);
    // The face is 12 units shorter than the 160-high base and raised by 6, so it spans -68 to 80.
    // The tops line up and a 12-unit strip of the lip colour shows below.
    c.ui.gradient(c.ui.rect(t, {.name = "face", .pos = {0, 6}, .size = {760, 148}}),
                  Shape::RoundedRect, def.accent.top, def.accent.bottom, 50);
    c.ui.label(
        t, {.name = "text", .pos = {0, 6}, .size = {700, 120}, .text = def.text, .fontSize = 64});
}
}  // namespace

ObjRef toast(GameContent& c, ObjRef parent, const ToastDef& def) {
    ObjRef t = c.ui.rect(parent, {.name = def.name, .size = {760, 160}});
    fillToast(c, t, def);
    t->setActive(false);
    return t;
}

ObjRef toastTemplate(GameContent& c, const ToastDef& def) {
    ObjRef t = c.scene.createTemplate(def.name);
    // A template has no parent to be laid out in, so its rect is placed by hand. Keep the size
    // equal to the one in toast(), because fillToast uses fixed measures.
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 160});
    fillToast(c, t, def);
    return t;
}

ObjRef prizeGlow(GameContent& c, ObjRef parent, Vec2 pos, float diameter) {
    ObjRef glow = c.ui.shape(parent, {.name = "glow",
                                      .pos = pos,
                                      .size = {diameter, diameter},
                                      .shape = Shape::Circle,
                                      .color = Palette::blueTop.withAlpha(0.16f)});
    ObjRef inner = c.ui.shape(glow, {.name = "inner",
                                     .size = {diameter * 0.8f, diameter * 0.8f},
                                     .shape = Shape::Circle,
                                     .color = Palette::goldTop.withAlpha(0.14f)});
    // The ring stretches over the inner disc, so it follows the diameter: 300 gives a ring 240
    // across.
    c.ui.image(c.ui.stretched("ring", inner), Shape::Ring, Palette::goldTop.withAlpha(0.55f))
        ->thickness = 6;
    return glow;
}

void continueThroughGifts(ObjRef panel, ObjRef button, std::vector<ObjRef> others) {
    auto* b = button->getComponent<engine::Button>();
    // The lambda copies the list before the button is added to it, so this listener hides only the
    // rivals and leaves the button itself to the gift manager. Null entries are skipped.
    b->onClick.add([others] {
        for (const ObjRef& o : others)
            if (o) o->setActive(false);
    });
    // Each call of continueThroughGifts adds another listener, so wire a button only once or one
    // click would start the gifts twice.
    b->onClick.add(HubCall::manager<GiftManager>(
        &GlobalVariables::giftManager,
        [button](GiftManager& g) { g.showGiftWithGoldDelay(button); }));
    // From here the list includes the button, so reopening the panel brings it back too. Moving
    // this above the first listener would make the click hide it there as well.
    others.push_back(button);
    onOpen(panel).actions.push_back([others] {
        for (const ObjRef& o : others)
            if (o) o->setActive(true);
    });
}

}  // namespace tumbrix::content
