#include "content/panel_parts.h"

#include "content/palette.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"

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

}  // namespace tumbrix::content
