#include "content/ui_builder.h"

#include <algorithm>
#include <cmath>

#include "content/loading_spinner.h"
#include "content/palette.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"

namespace tumbrix::content {

using engine::Color;
using engine::ObjRef;
using engine::Vec2;

ButtonStyle ButtonStyle::green() {
    return {Palette::greenTop, Palette::greenBottom, Palette::greenLip};
}
ButtonStyle ButtonStyle::orange() {
    return {Palette::orangeTop, Palette::orangeBottom, Palette::orangeLip};
}
ButtonStyle ButtonStyle::blue() {
    return {Palette::blueTop, Palette::blueBottom, Palette::blueLip};
}
ButtonStyle ButtonStyle::purple() {
    return {Palette::purpleTop, Palette::purpleBottom, Palette::purpleLip};
}
ButtonStyle ButtonStyle::red() {
    return {Palette::redTop, Palette::redBottom, Palette::redLip};
}
ButtonStyle ButtonStyle::grey() {
    return {Palette::greyTop, Palette::greyBottom, Palette::greyLip};
}
ButtonStyle ButtonStyle::gold() {
    return {Palette::goldTop, Palette::goldBottom, Palette::goldLip};
}

ObjRef UiBuilder::canvas(const std::string& name, int sortingOrder) {
    ObjRef root = scene_.createObject(name);
    root->addComponent<engine::RectTransform>()->stretch();
    root->addComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

ObjRef UiBuilder::rect(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size, Vec2 anchor) {
    ObjRef o = scene_.createObject(name, parent);
    o->addComponent<engine::RectTransform>()->place(anchor, {0.5f, 0.5f}, pos, size);
    return o;
}

ObjRef UiBuilder::stretched(const std::string& name, ObjRef parent, float inset) {
    ObjRef o = scene_.createObject(name, parent);
    o->addComponent<engine::RectTransform>()->stretch(inset, inset, inset, inset);
    return o;
}

engine::Image* UiBuilder::image(ObjRef obj, const std::string& shape, Color color, float radius) {
    auto* img = obj->addComponent<engine::Image>();
    img->shape = shape;
    img->color = color;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

engine::Image* UiBuilder::gradient(ObjRef obj, const std::string& shape, Color top, Color bottom,
                                   float radius) {
    engine::Image* img = image(obj, shape, Color::white(), radius);
    img->setGradient(top, bottom);
    return img;
}

ObjRef UiBuilder::shape(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                        const std::string& shapeName, Color color, float radius) {
    ObjRef o = rect(name, parent, pos, size);
    image(o, shapeName, color, radius);
    return o;
}

engine::Text* UiBuilder::text(ObjRef obj, const std::string& content, int fontSize, Color color,
                              bool bold) {
    auto* t = obj->addComponent<engine::Text>();
    t->setText(content);
    t->fontSize = fontSize;
    t->maxSize = fontSize;
    t->minSize = std::max(10, fontSize / 2);
    t->bestFit = true;
    t->color = color;
    t->bold = bold;
    t->outline = Palette::outline;
    t->outlineWidth = std::max(2.0f, float(fontSize) / 16.0f);
    return t;
}

ObjRef UiBuilder::label(const std::string& name, ObjRef parent, const std::string& content,
                        int fontSize, Vec2 pos, Vec2 size, Color color, bool bold) {
    ObjRef o = rect(name, parent, pos, size);
    text(o, content, fontSize, color, bold);
    return o;
}

ObjRef UiBuilder::button(const std::string& name, ObjRef parent, const std::string& caption,
                         Vec2 pos, Vec2 size, const ButtonStyle& style,
                         std::function<void()> onClick, int fontSize) {
    float radius = std::min(size.y * 0.42f, 60.0f);
    float lip = std::clamp(size.y * 0.09f, 6.0f, 14.0f);
    // The object itself is the lip: the face sits on it, lifted, so the button looks raised.
    ObjRef b = rect(name, parent, pos, size);
    engine::Image* base = image(b, "rounded", style.lip, radius);
    base->raycastTarget = true;
    auto* button = b->addComponent<engine::Button>();
    button->pressedScale = 0.94f;
    if (onClick) button->onClick.add(std::move(onClick));

    ObjRef face = scene_.createObject("face", b);
    face->addComponent<engine::RectTransform>()->stretch(0, lip, 0, 0);
    gradient(face, "rounded", style.top, style.bottom, radius);
    ObjRef gloss = scene_.createObject("gloss", face);
    gloss->addComponent<engine::RectTransform>()->stretch(radius * 0.5f, size.y * 0.5f,
                                                          radius * 0.5f, size.y * 0.08f);
    gradient(gloss, "rounded", Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.05f), radius * 0.6f);

    ObjRef l = scene_.createObject("label", b);
    l->addComponent<engine::RectTransform>()->stretch(24, lip + 4, 24, 4);
    text(l, caption, fontSize, Palette::text);
    return b;
}

ObjRef UiBuilder::roundButton(const std::string& name, ObjRef parent, Vec2 pos, float diameter,
                              const ButtonStyle& style, std::function<void()> onClick,
                              const std::function<void(ObjRef icon)>& drawIcon) {
    float lip = std::clamp(diameter * 0.08f, 5.0f, 12.0f);
    ObjRef b = rect(name, parent, pos, {diameter, diameter});
    engine::Image* base = image(b, "circle", style.lip);
    base->raycastTarget = true;
    auto* button = b->addComponent<engine::Button>();
    button->pressedScale = 0.92f;
    if (onClick) button->onClick.add(std::move(onClick));
    ObjRef face = scene_.createObject("face", b);
    face->addComponent<engine::RectTransform>()->stretch(0, lip, 0, 0);
    gradient(face, "circle", style.top, style.bottom);
    ObjRef icon = scene_.createObject("icon", b);
    icon->addComponent<engine::RectTransform>()->stretch(diameter * 0.2f, diameter * 0.2f + lip,
                                                         diameter * 0.2f, diameter * 0.2f);
    if (drawIcon) drawIcon(icon);
    return b;
}

ObjRef UiBuilder::dimmer(const std::string& name, ObjRef parent, Color color) {
    ObjRef o = stretched(name, parent);
    image(o, "rect", color)->raycastTarget = true;
    return o;
}

ObjRef UiBuilder::card(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size, float radius) {
    ObjRef c = rect(name, parent, pos, size);
    // The card swallows presses so taps on it never reach the play field.
    gradient(c, "rounded", Palette::cardTop, Palette::cardBottom, radius)->raycastTarget = true;
    ObjRef edge = stretched("edge", c);
    engine::Image* e = image(edge, "rounded", Palette::cardEdge, radius);
    e->thickness = 6;
    return c;
}

ObjRef UiBuilder::modal(const std::string& name, ObjRef parent, const std::string& title,
                        Vec2 cardSize, const ButtonStyle& accent, ObjRef* cardOut, Vec2 cardPos) {
    ObjRef panel = stretched(name, parent);
    dimmer("shade", panel, Palette::dim);
    ObjRef c = card("card", panel, cardPos, cardSize, 48);
    if (!title.empty()) {
        // The ribbon overlaps the card's top edge.
        ObjRef ribbon = rect("title", c, {0, -10}, {cardSize.x * 0.78f, 150}, {0.5f, 1.0f});
        image(ribbon, "rounded", accent.lip, 60);
        ObjRef ribbonFace = scene_.createObject("face", ribbon);
        ribbonFace->addComponent<engine::RectTransform>()->stretch(0, 12, 0, 0);
        gradient(ribbonFace, "rounded", accent.top, accent.bottom, 60);
        ObjRef t = scene_.createObject("text", ribbon);
        t->addComponent<engine::RectTransform>()->stretch(30, 16, 30, 4);
        text(t, title, 76, Palette::text);
    }
    if (cardOut) *cardOut = c;
    return panel;
}

engine::Slider* UiBuilder::bar(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                               Color top, Color bottom, float value) {
    ObjRef b = rect(name, parent, pos, size);
    image(b, "rounded", Palette::well, size.y * 0.5f);
    image(stretched("edge", b), "rounded", Palette::cardEdge, size.y * 0.5f)->thickness = 4;
    ObjRef area = stretched("fillarea", b, 8);
    ObjRef fill = scene_.createObject("fill", area);
    fill->addComponent<engine::RectTransform>()->stretch();
    gradient(fill, "rounded", top, bottom, (size.y - 16) * 0.5f);
    ObjRef shine = scene_.createObject("shine", fill);
    shine->addComponent<engine::RectTransform>()->stretch(12, (size.y - 16) * 0.55f, 12, 4);
    image(shine, "rounded", Color(1, 1, 1, 0.28f), (size.y - 16) * 0.2f);
    auto* s = b->addComponent<engine::Slider>();
    s->fillRect = fill;
    s->setValueWithoutNotify(value);
    return s;
}

ObjRef UiBuilder::coin(const std::string& name, ObjRef parent, Vec2 pos, float diameter) {
    ObjRef c = rect(name, parent, pos, {diameter, diameter});
    image(c, "circle", Palette::goldLip);
    ObjRef face = rect("face", c, {0, diameter * 0.04f}, {diameter * 0.92f, diameter * 0.92f});
    gradient(face, "circle", Palette::goldTop, Palette::goldBottom);
    ObjRef inner = rect("inner", face, {0, 0}, {diameter * 0.6f, diameter * 0.6f});
    image(inner, "ring", Color(1, 1, 1, 0.55f))->thickness = std::max(2.0f, diameter * 0.06f);
    return c;
}

ObjRef UiBuilder::star(const std::string& name, ObjRef parent, Vec2 pos, float diameter,
                       Color color) {
    ObjRef s = rect(name, parent, pos, {diameter, diameter});
    image(s, "star", Palette::goldLip);
    ObjRef face = rect("face", s, {0, diameter * 0.03f}, {diameter * 0.86f, diameter * 0.86f});
    gradient(face, "star", Color(1, 1, 1), color);
    return s;
}

ObjRef UiBuilder::fuelCan(const std::string& name, ObjRef parent, Vec2 pos, float height) {
    float w = height * 0.75f;
    ObjRef can = rect(name, parent, pos, {w, height});
    gradient(can, "rounded", Palette::redTop, Palette::redBottom, height * 0.15f);
    shape("cap", can, {w * 0.22f, height * 0.5f}, {w * 0.3f, height * 0.16f}, "rounded",
          Palette::greyTop, height * 0.05f);
    shape("mark", can, {0, -height * 0.05f}, {w * 0.5f, w * 0.5f}, "diamond",
          Color(1, 1, 1, 0.85f));
    return can;
}

ObjRef UiBuilder::videoBadge(const std::string& name, ObjRef parent, Vec2 pos, float height) {
    ObjRef b = rect(name, parent, pos, {height * 1.3f, height});
    image(b, "rounded", Color::white(), height * 0.25f);
    // The right half of a diamond is a play sign pointing right (UI images do not rotate).
    ObjRef play = rect("play", b, {-height * 0.2f, 0}, {height * 0.9f, height * 0.56f});
    engine::Image* img = image(play, "diamond", Palette::redBottom);
    img->fillMethod = engine::FillMethod::Horizontal;
    img->fillOrigin = 1;
    img->setFillAmount(0.5f);
    return b;
}

ObjRef UiBuilder::coinPill(const std::string& name, ObjRef parent, Vec2 pos, Vec2 size,
                           const std::string& amount, Vec2 anchor) {
    ObjRef p = rect(name, parent, pos, size, anchor);
    image(p, "rounded", Palette::well.withAlpha(0.85f), size.y * 0.5f);
    coin("coin", p, {-size.x * 0.5f + size.y * 0.5f, 0}, size.y * 0.9f);
    label("amount", p, amount, std::max(48, int(size.y * 0.62f)), {size.y * 0.45f, 0},
          {size.x - size.y * 1.3f, size.y});
    return p;
}

ObjRef UiBuilder::spinner(const std::string& name, ObjRef parent, Vec2 pos, float diameter,
                          Color color) {
    ObjRef s = rect(name, parent, pos, {diameter, diameter});
    constexpr int kDots = 10;
    float ring = diameter * 0.4f;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top.
        float a = engine::kPi * 0.5f - 2 * engine::kPi * float(i) / kDots;
        float d = diameter * (0.22f - 0.008f * float(i));
        shape("dot" + std::to_string(i), s, {ring * std::cos(a), ring * std::sin(a)}, {d, d},
              "circle", color);
    }
    s->addComponent<LoadingSpinner>();
    return s;
}

}  // namespace tumbrix::content
