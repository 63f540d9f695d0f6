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
using engine::Vec2;

ObjRef closeButton(GameContent& c, ObjRef card, Vec2 cardSize, std::function<void()> onClick) {
    return c.ui.roundButton("close", card, {cardSize.x * 0.5f - 40, cardSize.y * 0.5f - 40}, 120,
                            ButtonStyle::red(), std::move(onClick), [&](ObjRef icon) {
                                c.ui.label("x", icon, "X", 60, {0, 0}, {80, 80});
                            });
}

namespace {
void fillToast(GameContent& c, ObjRef t, const std::string& text, const ButtonStyle& accent) {
    c.ui.image(t, "rounded", accent.lip, 50);
    c.ui.gradient(c.ui.rect("face", t, {0, 6}, {760, 148}), "rounded", accent.top, accent.bottom,
                  50);
    c.ui.label("text", t, text, 64, {0, 6}, {700, 120});
}
}  // namespace

ObjRef toast(GameContent& c, const std::string& name, ObjRef parent, const std::string& text,
             const ButtonStyle& accent) {
    ObjRef t = c.ui.rect(name, parent, {0, 0}, {760, 160});
    fillToast(c, t, text, accent);
    t->setActive(false);
    return t;
}

ObjRef toastTemplate(GameContent& c, const std::string& name, const std::string& text,
                     const ButtonStyle& accent) {
    ObjRef t = c.scene.createTemplate(name);
    t->addComponent<engine::RectTransform>()->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 160});
    fillToast(c, t, text, accent);
    return t;
}

ObjRef titleRibbon(GameContent& c, ObjRef card, float cardWidth, const std::string& title,
                   const ButtonStyle& accent) {
    ObjRef ribbon = c.ui.rect("title", card, {0, -10}, {cardWidth * 0.78f, 150}, {0.5f, 1.0f});
    c.ui.image(ribbon, "rounded", accent.lip, 60);
    ObjRef face = c.scene.createObject("face", ribbon);
    face->addComponent<engine::RectTransform>()->stretch(0, 12, 0, 0);
    c.ui.gradient(face, "rounded", accent.top, accent.bottom, 60);
    ObjRef text = c.scene.createObject("text", ribbon);
    text->addComponent<engine::RectTransform>()->stretch(30, 16, 30, 4);
    c.ui.text(text, title, 76, Palette::text);
    return ribbon;
}

ObjRef prizeGlow(GameContent& c, ObjRef parent, Vec2 pos, float diameter) {
    ObjRef glow = c.ui.shape("glow", parent, pos, {diameter, diameter}, "circle",
                             Palette::blueTop.withAlpha(0.16f));
    ObjRef inner = c.ui.shape("inner", glow, {0, 0}, {diameter * 0.8f, diameter * 0.8f}, "circle",
                              Palette::goldTop.withAlpha(0.14f));
    c.ui.image(c.ui.stretched("ring", inner), "ring", Palette::goldTop.withAlpha(0.55f))
        ->thickness = 6;
    return glow;
}

void continueThroughGifts(ObjRef panel, ObjRef button, std::vector<ObjRef> others) {
    auto* b = button->getComponent<engine::Button>();
    b->onClick.add([others] {
        for (const ObjRef& o : others)
            if (o) o->setActive(false);
    });
    b->onClick.add(HubCall::manager<GiftManager>(
        &GlobalVariables::giftManager,
        [button](GiftManager& g) { g.showGiftWithGoldDelay(button); }));
    others.push_back(button);
    onOpen(panel).actions.push_back([others] {
        for (const ObjRef& o : others)
            if (o) o->setActive(true);
    });
}

}  // namespace tumbrix::content
