/*
 * Fills a scene with one sample of many drawing features: world sprites, a trail, particles and
 * world text behind a panel of widgets. buildDemoScene first calls buildWorld, then creates a
 * canvas and a panel and hangs the widgets under that panel, using small helpers that create an
 * object, add its component and return a handle or pointer for further settings. Widgets made of
 * several objects are wired last, once the children they refer to exist. After the build, what
 * moves or reacts is driven by the Orbit component, two tweens and the widgets' own components.
 */
#include "platform/sdl/demo_scene.h"

#include <memory>
#include <string>

#include "platform/input/camera.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/text.h"
#include "platform/widgets/vertical_layout_group.h"

namespace engine {

namespace {

// Circles the object round a point, so its trail has something to follow.
class Orbit : public Component {
  public:
    Vec2 centre;
    float radius = 2;
    float speed = 2;
    void update() override {
        // The angle comes from the total time and is not added up per frame, so uneven frames
        // cause no drift. At speed 2 a full turn takes 2π / 2, about 3.14 units of scene time.
        float a = float(time().time()) * speed;
        gameObject().setPosition(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
};

// A box of fixed size whose `at` is an offset from the anchor point in the parent: anchor {0.5, 1}
// with {0, -80} lies 80 below the middle of the top edge.
ObjRef uiBox(Scene& scene, const char* name, ObjRef parent, Vec2 anchor, Vec2 at, Vec2 size) {
    ObjRef o = scene.createObject(name, parent);
    o->addComponent<RectTransform>()->place(anchor, {0.5f, 0.5f}, at, size);
    return o;
}

// Returns the component so that a caller can go on with settings only some images need, such as a
// gradient or a radial fill.
Image* addImage(ObjRef o, Shape shape, Color c, float radius = 0) {
    auto* img = o->addComponent<Image>();
    img->shape = shape;
    img->color = c;
    img->cornerRadius = radius;
    return img;
}

Text* addText(ObjRef o, std::string s, int size, Color c, TextAnchor a = TextAnchor::MiddleCenter) {
    auto* t = o->addComponent<Text>();
    t->setText(std::move(s));
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    return t;
}

// The text takes its area from the parent by stretching, so it needs no size of its own. The
// object's handle is returned, not the Text, because the button's click handler has to keep it.
ObjRef label(Scene& scene, const char* name, ObjRef parent, std::string s, int size, Color c) {
    ObjRef o = scene.createObject(name, parent);
    o->addComponent<RectTransform>()->stretch();
    addText(o, std::move(s), size, c);
    return o;
}

void buildWorld(Scene& scene) {
    ObjRef cam = scene.createObject("camera");
    cam->addComponent<Camera>()->backgroundColor = Color::hex(0x1b1f3b);
    // One colour more than there are areas: area i runs between colours i and i + 1, so neighbours
    // share one. Another area needs another colour here, or the loop reads past the end.
    const unsigned colours[] = {0x12c2e9, 0xc471ed, 0xf64f59, 0xf9d423, 0x43e97b};
    for (int i = 0; i < 4; ++i) {
        ObjRef area = scene.createObject("area-" + std::to_string(i));
        // Centres at -7.2, -2.4, 2.4 and 7.2 with a height of 4.8 make the areas touch without
        // gaps and cover -9.6 to 9.6.
        area->setLocalPosition({0, -7.2f + 4.8f * float(i), 10});
        auto* s = area->addComponent<SpriteRenderer>();
        s->size = {10.8f, 4.8f};
        s->material.setColor("_Color", Color::hex(colours[i]));
        s->material.setColor("_Color2", Color::hex(colours[i + 1]));
    }
    // Holds only what differs from shape to shape; thickness and outline are the same for all and
    // are set in the loop.
    struct Deco {
        Shape shape;
        Vec2 at;
        float size;
        unsigned colour;
    };
    const Deco decos[] = {
        {Shape::Circle, {-3.8f, -7.5f}, 1.2f, 0xffffff},
        {Shape::Star, {3.8f, -7.6f}, 1.3f, 0xffe066},
        {Shape::Heart, {-3.9f, 7.9f}, 1.0f, 0xff4d6d},
        {Shape::Ring, {3.9f, 8.0f}, 1.2f, 0x2b2d42},
        {Shape::Polygon, {-4.2f, 0.2f}, 0.9f, 0x06d6a0},
        {Shape::Diamond, {4.3f, 0.3f}, 0.9f, 0x118ab2},
        {Shape::Capsule, {0, -8.8f}, 1.0f, 0x073b4c},
        {Shape::Triangle, {-1.6f, -7.9f}, 0.8f, 0xef476f},
        {Shape::RoundedRect, {1.7f, -8.0f}, 0.9f, 0x8338ec},
    };
    for (const Deco& d : decos) {
        ObjRef o = scene.createObject("deco");
        o->setPosition(d.at);
        auto* s = o->addComponent<SpriteRenderer>();
        s->shape = d.shape;
        // A capsule with equal sides would have no straight part, so its width is stretched: size
        // 1.0 becomes 2.2 by 1.0.
        s->size = {d.shape == Shape::Capsule ? 2.2f * d.size : d.size, d.size};
        s->color = Color::hex(d.colour);
        s->thickness = 0.2f;
        s->outlineWidth = 0.05f;
        s->outlineColor = Color::hex(0x000000, 0.6f);
    }
    ObjRef spikes = scene.createObject("spikes");
    // Centred at 9.35 with a height of 0.5, the strip ends at 9.6, level with the top of the
    // highest area.
    spikes->setPosition(Vec2{0, 9.35f});
    auto* sp = spikes->addComponent<SpriteRenderer>();
    sp->shape = Shape::Spikes;
    sp->spikes = 12;
    sp->size = {10.8f, 0.5f};
    sp->flipY = true;
    sp->color = Color::hex(0x2b2d42);

    ObjRef ball = scene.createObject("ball");
    auto* orbit = ball->addComponent<Orbit>();
    // With radius 1.3 the ball's centre moves between y = -9.0 and -6.4, which stays inside the
    // lowest area.
    orbit->centre = {0, -7.7f};
    orbit->radius = 1.3f;
    auto* trail = ball->addComponent<TrailRenderer>();
    trail->time = 0.6f;
    trail->startWidth = 0.45f;
    trail->startColor = Color::hex(0xffffff, 0.9f);
    // Zero alpha lets the tail fade out instead of ending in a hard edge.
    trail->endColor = Color::hex(0xffe066, 0);
    auto* bs = ball->addComponent<SpriteRenderer>();
    bs->shape = Shape::Circle;
    bs->size = {0.6f, 0.6f};
    bs->sortingOrder = 1;

    ObjRef burst = scene.createObject("burst");
    burst->setPosition(Vec2{1.9f, 7.7f});
    auto* b = burst->addComponent<ParticleBurst>();
    b->count = 40;
    b->lifetime = 30;
    b->damping = 0.02f;
    b->startColor = Color::hex(0xffe066);
    // The end colour keeps an alpha of 0.4 and the size only shrinks from 0.3 to 0.25, so the
    // stars are still visible at the end of their life.
    b->endColor = Color::hex(0xff006e, 0.4f);
    b->startSize = 0.3f;
    b->endSize = 0.25f;
    b->shape = Shape::Star;

    ObjRef score = scene.createObject("score");
    score->setPosition(Vec2{-1.0f, 7.6f});
    auto* wt = score->addComponent<WorldText>();
    wt->text = "+250 哇!";
    wt->size = 0.8f;
    wt->bold = true;
    wt->color = Color::hex(0xffe066);
    wt->outlineWidth = 0.06f;
    // Loops of -1 with Yoyo repeat without end, swelling to 1.25 and returning, so this tween does
    // not finish by itself.
    scene.tweens().scale(score, 1.25f, 0.5f).setLoops(-1, LoopType::Yoyo);
}

}  // namespace

void buildDemoScene(Scene& scene) {
    buildWorld(scene);
    ObjRef canvas = scene.createObject("canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();

    // Parent of all the widgets below, so scaling this one object at the end scales the whole
    // interface.
    ObjRef panel = uiBox(scene, "panel", canvas, {0.5f, 0.5f}, {0, 0}, {900, 1180});
    addImage(panel, Shape::RoundedRect, Color::white(), 48)
        ->setGradient(Color::hex(0x3a3d5c, 0.94f), Color::hex(0x1e2038, 0.94f));
    ObjRef title = uiBox(scene, "title", panel, {0.5f, 1}, {0, -80}, {820, 100});
    addText(title, "<b>Tumbrix</b> <color=#ffe066>演示</color> demo", 64, Color::white());

    ObjRef info = uiBox(scene, "info", panel, {0.5f, 1}, {0, -185}, {820, 90});
    addText(info, "关卡 7  ·  排名: #12  ·  <color=#ff6b6b>危险!</color>", 44,
            Color::hex(0xd0d4ff));

    // Button: counts its clicks on its own label.
    ObjRef start = uiBox(scene, "start", panel, {0.5f, 1}, {0, -310}, {520, 120});
    addImage(start, Shape::Capsule, Color::hex(0x06d6a0));
    ObjRef startLabel = label(scene, "label", start, "开始 Start", 52, Color::hex(0x0b3d2e));
    startLabel->getComponent<Text>()->bold = true;
    auto* button = start->addComponent<Button>();
    button->pressedScale = 0.94f;
    // The handler outlives this function, so the count lives on the heap and is shared by every
    // copy of the lambda. The pointer also lets a lambda that is not mutable change the number.
    auto clicks = std::make_shared<int>(0);
    button->onClick.add([startLabel, clicks] {
        // The handle is tested on each click because the label may be gone by then. The count goes
        // up before it is shown, so the first click reads ×1; without a label it does not change.
        if (GameObject* g = startLabel.get())
            g->getComponent<Text>()->setText("开始 Start ×" + std::to_string(++*clicks));
    });

    // Slider: a track, a fill driven by the value, a round handle.
    ObjRef slider = uiBox(scene, "volume", panel, {0.5f, 1}, {60, -450}, {600, 44});
    addImage(slider, Shape::Capsule, Color::hex(0x14162b));
    ObjRef fill = scene.createObject("fill", slider);
    fill->addComponent<RectTransform>()->stretch();
    addImage(fill, Shape::Capsule, Color::white())
        ->setGradient(Color::hex(0xffd166), Color::hex(0xef476f));
    ObjRef handle = scene.createObject("handle", slider);
    handle->addComponent<RectTransform>()->setSizeDelta({72, 72});
    addImage(handle, Shape::Circle, Color::white());
    auto* sl = slider->addComponent<Slider>();
    sl->interactable = true;
    sl->fillRect = fill;
    sl->handleRect = handle;
    // Set after both rects are assigned, so that the value has a fill and a handle to act on.
    sl->setValue(0.65f);

    // Ring gauge with a radial fill.
    ObjRef gauge = uiBox(scene, "gauge", panel, {0, 1}, {120, -450}, {96, 96});
    auto* gi = addImage(gauge, Shape::Ring, Color::hex(0x43e97b));
    gi->thickness = 14;
    gi->fillMethod = FillMethod::Radial360;
    gi->fillOrigin = 2;
    // A fixed sample value, not tied to the slider: 0.7 of the full turn is 252 degrees.
    gi->setFillAmount(0.7f);

    // Input field with a placeholder.
    ObjRef field = uiBox(scene, "name", panel, {0.5f, 1}, {0, -570}, {720, 100});
    addImage(field, Shape::RoundedRect, Color::hex(0xf1f3ff), 20);
    ObjRef fieldText = scene.createObject("text", field);
    fieldText->addComponent<RectTransform>()->stretch(28, 0, 28, 0);
    // No wrapping keeps the typed name on one line.
    addText(fieldText, "", 44, Color::hex(0x1e2038), TextAnchor::MiddleLeft)->wrap = false;
    ObjRef placeholder = scene.createObject("placeholder", field);
    // The same insets, size and alignment as the typed text, so the hint sits exactly where the
    // first letters will appear.
    placeholder->addComponent<RectTransform>()->stretch(28, 0, 28, 0);
    addText(placeholder, "输入名字 / your name", 44, Color::hex(0x8a8fb5), TextAnchor::MiddleLeft);
    auto* input = field->addComponent<InputField>();
    input->textComponent = fieldText;
    input->placeholder = placeholder;
    input->characterLimit = 16;
    // Called last because the label depends on the text and placeholder objects assigned above.
    input->refreshLabel();

    // Scroll list: a masked viewport over a stacked content.
    ObjRef scroll = uiBox(scene, "list", panel, {0.5f, 0}, {0, 240}, {780, 400});
    addImage(scroll, Shape::RoundedRect, Color::hex(0x14162b), 24);
    ObjRef viewport = scene.createObject("viewport", scroll);
    viewport->addComponent<RectTransform>()->stretch(12, 12, 12, 12);
    // The mask sits on the parent of the content, so rows scrolled beyond the viewport are cut off
    // there.
    viewport->addComponent<RectMask>();
    ObjRef content = scene.createObject("content", viewport);
    auto* crt = content->addComponent<RectTransform>();
    // Anchored along the viewport's whole top edge with the pivot at its own top: the width
    // follows the viewport, and added height grows downwards from the first row.
    crt->setAnchors({0, 1}, {1, 1});
    crt->setPivot({0.5f, 1});
    crt->setSizeDelta({0, 0});
    crt->setAnchoredPosition({0, 0});
    auto* stack = content->addComponent<VerticalLayoutGroup>();
    stack->spacing = 10;
    // The content starts with zero height and gets it from its rows: 12 × 80 plus 11 gaps of 10 is
    // 1070. The viewport is 400 - 24 = 376 high, so there is something to scroll.
    stack->fitHeight = true;
    const char* names[] = {"小明", "Alice", "王芳", "Bob", "李雷", "Chen", "韩梅梅", "Dana"};
    for (int i = 0; i < 12; ++i) {
        ObjRef row = scene.createObject("row", content);
        row->addComponent<RectTransform>()->setSizeDelta({0, 80});
        addImage(row, Shape::RoundedRect, Color::hex(i % 2 ? 0x2a2d4a : 0x33365a), 16);
        ObjRef t = scene.createObject("text", row);
        t->addComponent<RectTransform>()->stretch(24, 0, 24, 0);
        // There are eight names for twelve rows, so the index wraps and row 9 starts again with
        // the first. Scores fall by 650 a row, from 9800 to 2650 in the last; they would turn
        // negative from the seventeenth row on.
        addText(t,
                "#" + std::to_string(i + 1) + "  " + names[i % 8] + "  <color=#ffe066>" +
                    std::to_string(9800 - i * 650) + "</color>",
                40, Color::white(), TextAnchor::MiddleLeft);
    }
    auto* sv = scroll->addComponent<ScrollView>();
    sv->content = content;
    sv->viewport = viewport;

    // Pop-in.
    panel->setLocalScale(0.2f);
    scene.tweens().scale(panel, 1.0f, 0.45f).setEase(Ease::OutBack);
}

}  // namespace engine
