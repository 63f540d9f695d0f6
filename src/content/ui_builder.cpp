/*
 * Builds the game's UI widgets as small trees of scene objects. rect and stretched create and
 * place an object; image, gradient and text then add what it draws; larger widgets such as
 * buttons, cards, modals and bars are layered from these. Children lie over their parent and later
 * ones over earlier ones, so the order of creation is the order of the layers. Images let presses
 * through unless a widget turns raycastTarget on. Child names such as "label" and "face" matter,
 * as callers find parts by them.
 */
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
using engine::Shape;
using engine::Vec2;

// The styles list top, bottom and lip by position. The first two make the gradient of the face,
// the third colours the base that shows beneath it.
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

// Makes an object without a parent that fills its space; the other widgets are built under it.
ObjRef UiBuilder::canvas(const std::string& name, int sortingOrder) {
    ObjRef root = scene_.createObject(name);
    root->addComponent<engine::RectTransform>()->stretch();
    root->addComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

ObjRef UiBuilder::rect(ObjRef parent, const RectDef& def) {
    ObjRef o = scene_.createObject(def.name, parent);
    // The pivot is fixed at the middle, so `pos` says where the object's centre goes, measured
    // from the anchor, and a change of size grows it evenly to all sides.
    o->addComponent<engine::RectTransform>()->place(def.anchor, {0.5f, 0.5f}, def.pos, def.size);
    return o;
}

ObjRef UiBuilder::stretched(const std::string& name, ObjRef parent, float inset) {
    ObjRef o = scene_.createObject(name, parent);
    o->addComponent<engine::RectTransform>()->stretch(inset, inset, inset, inset);
    return o;
}

engine::Image* UiBuilder::image(ObjRef obj, engine::Shape shape, Color color, float radius) {
    auto* img = obj->addComponent<engine::Image>();
    img->shape = shape;
    img->color = color;
    img->cornerRadius = radius;
    // Off by default so that decoration lying over a button does not take its presses. button,
    // roundButton, dimmer and card switch it on for the one image that should be hit.
    img->raycastTarget = false;
    return img;
}

engine::Image* UiBuilder::gradient(ObjRef obj, engine::Shape shape, Color top, Color bottom,
                                   float radius) {
    engine::Image* img = image(obj, shape, Color::white(), radius);
    img->setGradient(top, bottom);
    return img;
}

ObjRef UiBuilder::shape(ObjRef parent, const ShapeDef& def) {
    ObjRef o = rect(parent, {.name = def.name, .pos = def.pos, .size = def.size});
    image(o, def.shape, def.color, def.radius)->sides = def.sides;
    return o;
}

engine::Text* UiBuilder::text(ObjRef obj, const std::string& content, int fontSize, Color color,
                              bool bold) {
    auto* t = obj->addComponent<engine::Text>();
    t->setText(content);
    t->fontSize = fontSize;
    // Best fit may shrink the text but not enlarge it, since the upper limit is the requested
    // size. Size 60 can go down to 30; for small sizes the floor is 10. The outline follows the
    // requested size: 60 gives 3.75, and sizes below 32 keep the minimum of 2.
    t->maxSize = fontSize;
    t->minSize = std::max(10, fontSize / 2);
    t->bestFit = true;
    t->color = color;
    t->bold = bold;
    t->outline = Palette::outline;
    t->outlineWidth = std::max(2.0f, float(fontSize) / 16.0f);
    return t;
}

ObjRef UiBuilder::label(ObjRef parent, const LabelDef& def) {
    ObjRef o = rect(parent, {.name = def.name, .pos = def.pos, .size = def.size});
    text(o, def.text, def.fontSize, def.color, def.bold);
    return o;
}

ObjRef UiBuilder::button(ObjRef parent, ButtonDef def) {
    const Vec2 size = def.size;
    // Corner and lip follow the height within limits: a button 130 high gets a radius of 54.6 and
    // a lip of 11.7, while one 66 high would get a lip of 5.94 and is raised to 6.
    float radius = std::min(size.y * 0.42f, 60.0f);
    float lip = std::clamp(size.y * 0.09f, 6.0f, 14.0f);
    // The object itself is the lip: the face sits on it, lifted, so the button looks raised.
    ObjRef b = rect(parent, {.name = def.name, .pos = def.pos, .size = size});
    engine::Image* base = image(b, Shape::RoundedRect, def.style.lip, radius);
    base->raycastTarget = true;
    auto* button = b->addComponent<engine::Button>();
    button->pressedScale = 0.94f;
    // An empty handler is skipped, so a caller can leave it out and bind the click later. `def` is
    // taken by value to allow the move.
    if (def.onClick) button->onClick.add(std::move(def.onClick));

    ObjRef face = scene_.createObject("face", b);
    // The second inset is the lower one: it lifts the face by the lip and leaves that strip of the
    // base visible.
    face->addComponent<engine::RectTransform>()->stretch(0, lip, 0, 0);
    gradient(face, Shape::RoundedRect, def.style.top, def.style.bottom, radius);
    ObjRef gloss = scene_.createObject("gloss", face);
    // The lower inset of half the height keeps the gloss on the upper half of the face.
    gloss->addComponent<engine::RectTransform>()->stretch(radius * 0.5f, size.y * 0.5f,
                                                          radius * 0.5f, size.y * 0.08f);
    gradient(gloss, Shape::RoundedRect, Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.05f),
             radius * 0.6f);

    ObjRef l = scene_.createObject("label", b);
    // The lower inset includes the lip, which centres the caption on the raised face and not on
    // the whole button. With a lip of 11.7 the caption's centre sits 5.85 higher.
    l->addComponent<engine::RectTransform>()->stretch(24, lip + 4, 24, 4);
    text(l, def.caption, def.fontSize, Palette::text);
    return b;
}

ObjRef UiBuilder::roundButton(ObjRef parent, RoundButtonDef def) {
    const float diameter = def.diameter;
    float lip = std::clamp(diameter * 0.08f, 5.0f, 12.0f);
    ObjRef b = rect(parent, {.name = def.name, .pos = def.pos, .size = {diameter, diameter}});
    engine::Image* base = image(b, Shape::Circle, def.style.lip);
    base->raycastTarget = true;
    auto* button = b->addComponent<engine::Button>();
    button->pressedScale = 0.92f;
    if (def.onClick) button->onClick.add(std::move(def.onClick));
    ObjRef face = scene_.createObject("face", b);
    face->addComponent<engine::RectTransform>()->stretch(0, lip, 0, 0);
    gradient(face, Shape::Circle, def.style.top, def.style.bottom);
    ObjRef icon = scene_.createObject("icon", b);
    // The icon's box is centred on the raised face, like a button's caption. At diameter 100 the
    // lip is 8 and the insets are 20, with 28 below, which leaves a box 60 wide and 52 high.
    icon->addComponent<engine::RectTransform>()->stretch(diameter * 0.2f, diameter * 0.2f + lip,
                                                         diameter * 0.2f, diameter * 0.2f);
    // The callback draws into the box, already placed, during this call. Without one the box stays
    // empty.
    if (def.icon) def.icon(icon);
    return b;
}

// Covers the whole parent and takes presses, so nothing behind it can be tapped while it is shown.
ObjRef UiBuilder::dimmer(const std::string& name, ObjRef parent, Color color) {
    ObjRef o = stretched(name, parent);
    image(o, Shape::Rect, color)->raycastTarget = true;
    return o;
}

ObjRef UiBuilder::card(ObjRef parent, const CardDef& def) {
    ObjRef c = rect(parent, {.name = def.name, .pos = def.pos, .size = def.size});
    // The card swallows presses so taps on it never reach the play field.
    gradient(c, Shape::RoundedRect, Palette::cardTop, Palette::cardBottom, def.radius)
        ->raycastTarget = true;
    ObjRef edge = stretched("edge", c);
    engine::Image* e = image(edge, Shape::RoundedRect, Palette::cardEdge, def.radius);
    // A thickness turns the filled shape into a frame, so the card's gradient stays visible inside
    // it.
    e->thickness = 6;
    return c;
}

// Builds a panel that fills its parent, with the shade first so that the card lies on top. An
// empty title leaves out the ribbon, and `cardOut` may be null if the card is not needed. The
// panel is returned active; callers that want it closed switch it off themselves.
ObjRef UiBuilder::modal(ObjRef parent, const ModalDef& def, ObjRef* cardOut) {
    const Vec2 cardSize = def.cardSize;
    ObjRef panel = stretched(def.name, parent);
    dimmer("shade", panel, Palette::dim);
    ObjRef c = card(panel, {.name = "card", .pos = def.cardPos, .size = cardSize, .radius = 48});
    if (!def.title.empty())
        titleRibbon(c, {.title = def.title, .cardWidth = cardSize.x, .accent = def.accent});
    if (cardOut) *cardOut = c;
    return panel;
}

ObjRef UiBuilder::titleRibbon(ObjRef card, const RibbonDef& def) {
    // The ribbon overlaps the card's top edge.
    ObjRef ribbon = rect(card, {.name = "title",
                                .pos = {0, -10},
                                .size = {def.cardWidth * 0.78f, 150},
                                .anchor = {0.5f, 1.0f}});
    image(ribbon, Shape::RoundedRect, def.accent.lip, 60);
    ObjRef face = scene_.createObject("face", ribbon);
    face->addComponent<engine::RectTransform>()->stretch(0, 12, 0, 0);
    gradient(face, Shape::RoundedRect, def.accent.top, def.accent.bottom, 60);
    ObjRef t = scene_.createObject("text", ribbon);
    t->addComponent<engine::RectTransform>()->stretch(30, 16, 30, 4);
    text(t, def.title, 76, Palette::text);
    return ribbon;
}

engine::Slider* UiBuilder::bar(ObjRef parent, const BarDef& def) {
    const Vec2 size = def.size;
    ObjRef b = rect(parent, {.name = def.name, .pos = def.pos, .size = size});
    image(b, Shape::RoundedRect, Palette::well, size.y * 0.5f);
    image(stretched("edge", b), Shape::RoundedRect, Palette::cardEdge, size.y * 0.5f)->thickness =
        4;
    // The inset of 8 on each side is where size.y - 16 below comes from: it is the height of the
    // fill. A bar 30 high has a fill of 14 with a radius of 7, so its ends are round. Change the
    // inset and those figures must change too.
    ObjRef area = stretched("fillarea", b, 8);
    ObjRef fill = scene_.createObject("fill", area);
    fill->addComponent<engine::RectTransform>()->stretch();
    gradient(fill, Shape::RoundedRect, def.top, def.bottom, (size.y - 16) * 0.5f);
    ObjRef shine = scene_.createObject("shine", fill);
    shine->addComponent<engine::RectTransform>()->stretch(12, (size.y - 16) * 0.55f, 12, 4);
    image(shine, Shape::RoundedRect, Color(1, 1, 1, 0.28f), (size.y - 16) * 0.2f);
    auto* s = b->addComponent<engine::Slider>();
    // The slider drives `fill`, which lies inside the inset area, so a full bar still leaves the
    // rim free. The shine is a child of the fill and shrinks with it.
    s->fillRect = fill;
    s->setValueWithoutNotify(def.value);
    return s;
}

ObjRef UiBuilder::coin(ObjRef parent, const IconDef& def) {
    const float d = def.size;
    ObjRef c = rect(parent, {.name = def.name, .pos = def.pos, .size = {d, d}});
    image(c, Shape::Circle, Palette::goldLip);
    // At 0.92 of the size and raised by 0.04, the face touches the coin's top and leaves a darker
    // rim of 0.08 below: 4 units on a coin of 50.
    ObjRef face = rect(c, {.name = "face", .pos = {0, d * 0.04f}, .size = {d * 0.92f, d * 0.92f}});
    gradient(face, Shape::Circle, Palette::goldTop, Palette::goldBottom);
    ObjRef inner = rect(face, {.name = "inner", .size = {d * 0.6f, d * 0.6f}});
    image(inner, Shape::Ring, Color(1, 1, 1, 0.55f))->thickness = std::max(2.0f, d * 0.06f);
    return c;
}

ObjRef UiBuilder::star(ObjRef parent, const IconDef& def) {
    const float d = def.size;
    ObjRef s = rect(parent, {.name = def.name, .pos = def.pos, .size = {d, d}});
    image(s, Shape::Star, Palette::goldLip);
    ObjRef face = rect(s, {.name = "face", .pos = {0, d * 0.03f}, .size = {d * 0.86f, d * 0.86f}});
    // def.color is only the lower end of the gradient; the upper end is white and the rim behind
    // is gold whatever the colour.
    gradient(face, Shape::Star, Color(1, 1, 1), def.color);
    return s;
}

ObjRef UiBuilder::fuelCan(ObjRef parent, const IconDef& def) {
    const float height = def.size;
    // The size given is the height; a can of 100 is 75 wide. The cap is centred on the top edge,
    // so half of it, 8 units, stands out above.
    float w = height * 0.75f;
    ObjRef can = rect(parent, {.name = def.name, .pos = def.pos, .size = {w, height}});
    gradient(can, Shape::RoundedRect, Palette::redTop, Palette::redBottom, height * 0.15f);
    shape(can, {.name = "cap",
                .pos = {w * 0.22f, height * 0.5f},
                .size = {w * 0.3f, height * 0.16f},
                .shape = Shape::RoundedRect,
                .color = Palette::greyTop,
                .radius = height * 0.05f});
    shape(can, {.name = "mark",
                .pos = {0, -height * 0.05f},
                .size = {w * 0.5f, w * 0.5f},
                .shape = Shape::Diamond,
                .color = Color(1, 1, 1, 0.85f)});
    return can;
}

ObjRef UiBuilder::videoBadge(ObjRef parent, const IconDef& def) {
    const float height = def.size;
    ObjRef b = rect(parent, {.name = def.name, .pos = def.pos, .size = {height * 1.3f, height}});
    image(b, Shape::RoundedRect, Color::white(), height * 0.25f);
    // The right half of a diamond is a play sign pointing right (UI images do not rotate).
    ObjRef play = rect(
        b, {.name = "play", .pos = {-height * 0.2f, 0}, .size = {height * 0.9f, height * 0.56f}});
    engine::Image* img = image(play, Shape::Diamond, Palette::redBottom);
    img->fillMethod = engine::FillMethod::Horizontal;
    // Filling half from the far side keeps the right half of the diamond. The shape is shifted
    // left by 0.2 of the height, so the visible half runs from -0.2 to 0.25 and looks centred on
    // the badge.
    img->fillOrigin = 1;
    img->setFillAmount(0.5f);
    return b;
}

ObjRef UiBuilder::coinPill(ObjRef parent, const CoinPillDef& def) {
    const Vec2 size = def.size;
    ObjRef p = rect(parent, {.name = def.name, .pos = def.pos, .size = size, .anchor = def.anchor});
    image(p, Shape::RoundedRect, Palette::well.withAlpha(0.85f), size.y * 0.5f);
    // The coin sits in the rounded left end and the amount takes the rest. At 300 by 80 the coin
    // is centred at -110 and ends at -74, while the amount runs from -62 to 134.
    coin(p, {.name = "coin", .pos = {-size.x * 0.5f + size.y * 0.5f, 0}, .size = size.y * 0.9f});
    label(p, {.name = "amount",
              .pos = {size.y * 0.45f, 0},
              .size = {size.x - size.y * 1.3f, size.y},
              .text = def.amount,
              .fontSize = std::max(48, int(size.y * 0.62f))});
    return p;
}

ObjRef UiBuilder::spinner(ObjRef parent, const IconDef& def) {
    const float diameter = def.size;
    ObjRef s = rect(parent, {.name = def.name, .pos = def.pos, .size = {diameter, diameter}});
    constexpr int kDots = 10;
    float ring = diameter * 0.4f;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top.
        float a = engine::kPi * 0.5f - 2 * engine::kPi * float(i) / kDots;
        // The dots shrink along the ring: at diameter 100 the first is 22 across and the tenth
        // 14.8, which gives the ring a head and a tail.
        float d = diameter * (0.22f - 0.008f * float(i));
        shape(s, {.name = "dot" + std::to_string(i),
                  .pos = {ring * std::cos(a), ring * std::sin(a)},
                  .size = {d, d},
                  .shape = Shape::Circle,
                  .color = def.color});
    }
    s->addComponent<LoadingSpinner>();
    return s;
}

}  // namespace tumbrix::content
