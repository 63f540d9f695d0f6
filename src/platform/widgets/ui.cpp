/*
 * Lays out the active canvas trees, finds the topmost graphic under a screen point and turns a
 * frame's input events into clicks, slider drags, scrolling and text edits. processInput refreshes
 * the layout first, then replays the events through the pointer handlers, which share the press
 * state (held_, pressPos_, dragPos_ and the pressed references) from down to up. A hit test yields
 * a graphic, and the handlers then climb its parents to find the widget that takes the press.
 * Pressed and focused widgets are kept as ObjRefs and looked up again at each use, with null
 * handled there.
 */
#include "platform/widgets/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_mask.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/vertical_layout_group.h"

namespace engine {

namespace {

// Looks at every ancestor, not just the direct parent. A canvas below another active one is
// reached by the outer canvas's walk, so listing it separately would lay it out and visit it
// twice.
bool nestedCanvas(const Canvas* c) {
    for (GameObject* p = c->gameObject().parentPtr(); p; p = p->parentPtr())
        if (Canvas* o = p->getComponent<Canvas>(); o && o->isActiveAndEnabled()) return true;
    return false;
}

// Parents are visited before their children, and an inactive object hides its whole subtree. The
// size is read again at each step, so children appended by the callback are visited too.
void visitTree(GameObject& g, const std::function<void(GameObject&)>& visit) {
    if (!g.activeInHierarchy()) return;
    visit(g);
    const std::vector<GameObject*>& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) visitTree(*kids[i], visit);
}

template <class T>
T* enabledOn(GameObject& g) {
    // Tests the component's own flag, not whether its object is active; the tree walks above the
    // callers check activity separately.
    T* t = g.getComponent<T>();
    return t && t->enabled() ? t : nullptr;
}

std::string pathOf(const GameObject& g) {
    std::string path = g.name();
    // Names are put in front while climbing, so the root comes first: Play inside Panel inside
    // Menu gives Menu/Panel/Play.
    for (const GameObject* p = g.parentPtr(); p; p = p->parentPtr()) path = p->name() + "/" + path;
    return path;
}

// The object of a Button, InputField, interactable Slider or ScrollView at or above `g`.
GameObject* takerAbove(GameObject* g) {
    for (; g; g = g->parentPtr()) {
        if (enabledOn<Button>(*g) || enabledOn<InputField>(*g) || enabledOn<ScrollView>(*g))
            return g;
        // A display-only slider is passed over, so a press on it goes to a widget further up. A
        // Button or InputField counts even when its interactable flag is off.
        if (Slider* s = enabledOn<Slider>(*g); s && s->interactable) return g;
    }
    return nullptr;
}

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that do not overlap give a size of zero instead of a negative one: spans 0..10 and
    // 20..30 give x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// ---- walks ----

Ui::Pose Ui::childPose(const Pose& parent, const GameObject& g) {
    // The local offset is scaled by the parent before it is turned, and angles add up down the
    // tree. With a parent at (100, 50), scale 2 and a turn of 90 degrees, a local position of (10,
    // 0) becomes (20, 0), then (0, 20), and lands at (100, 70).
    Vec3 lp = g.localPosition();
    Vec3 ls = g.localScale();
    Vec2 offset{lp.x * parent.scale.x, lp.y * parent.scale.y};
    if (parent.rot != 0) offset = rotate(offset, parent.rot);
    return {parent.pos + offset,
            parent.rot + g.localRotation(),
            {parent.scale.x * ls.x, parent.scale.y * ls.y}};
}

// A canvas may hang below ordinary objects, so the walk starts from the parent's world pose. The
// canvas's own position, turn and scale are added later by childPose; including them here would
// apply them twice.
Ui::Pose Ui::rootPose(const GameObject& canvasObject) {
    const GameObject* p = canvasObject.parentPtr();
    if (!p) return {};
    Vec3 s = p->lossyScale();
    return {p->position().xy(), p->rotation(), {s.x, s.y}};
}

// Reads the size stored by the last resolve, so resolveUnder must have run on this rect first.
RectQuad Ui::quadFrom(const Pose& pose, RectTransform& rt) {
    Vec2 s = rt.resolvedSize();
    Vec2 pv = rt.pivot();
    Rect r{pose.pos.x - pv.x * s.x * pose.scale.x, pose.pos.y - pv.y * s.y * pose.scale.y,
           s.x * pose.scale.x, s.y * pose.scale.y};
    // A negative scale mirrors the rect about its pivot and leaves a negative width, which is
    // turned into the same area with a positive one. Size 100, pivot 0.25, scale -1 and position
    // 50 give x = 75 and w = -100, which become x = -25 and w = 100.
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return {r, pose.pos, pose.rot};
}

// The node is passed by value, so the clip and depth set here reach the children but not the
// siblings or the parent.
void Ui::walk(GameObject& g, RectTransform* parentRt, const Pose& parentPose, UiNode node,
              const std::function<void(const UiNode&)>& visit) const {
    if (!g.activeInHierarchy()) return;
    auto* rt = g.getComponent<RectTransform>();
    // Must come before childPose: resolving brings localPosition in step with the anchors, and
    // childPose reads that position.
    if (rt) rt->resolveUnder(parentRt);
    Pose pose = childPose(parentPose, g);
    node.object = &g;
    node.rect = rt;
    node.rotation = pose.rot;
    // An object without a RectTransform gets an empty, unturned quad at its position, while its
    // children still inherit the full pose.
    node.quad = rt ? quadFrom(pose, *rt) : RectQuad{{pose.pos.x, pose.pos.y, 0, 0}, pose.pos, 0};
    node.world = node.quad.bounds();
    visit(node);
    // Done after the visit so the mask's own graphic keeps the clip of its ancestors. Nested masks
    // narrow the clip to the area they share.
    if (rt && rt->mask() && rt->mask()->enabled()) {
        node.clip = node.clipped ? intersect(node.clip, node.world) : node.world;
        node.clipped = true;
    }
    ++node.depth;
    const std::vector<GameObject*>& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) walk(*kids[i], rt, pose, node, visit);
}

// Topmost raycast target in `g`'s subtree: children last-first, then the object itself.
Graphic* Ui::hitIn(GameObject& g, RectTransform* parentRt, const Pose& parentPose, Vec2 p) const {
    if (!g.activeInHierarchy()) return nullptr;
    auto* rt = g.getComponent<RectTransform>();
    if (rt) rt->resolveUnder(parentRt);
    Pose pose = childPose(parentPose, g);
    RectQuad world{};
    if (rt) world = quadFrom(pose, *rt);
    // The drawing clips to the axis-aligned rect around a mask; so do hits.
    bool clipped = rt && rt->mask() && rt->mask()->enabled() && !world.bounds().contains(p);
    // A point outside the mask skips the whole subtree, even children whose own rects contain the
    // point.
    if (!clipped) {
        const std::vector<GameObject*>& kids = g.children();
        for (size_t i = kids.size(); i-- > 0;)
            if (Graphic* h = hitIn(*kids[i], rt, pose, p)) return h;
    }
    // Here the turned rect itself is tested, not its bounds, so the empty corners around a turned
    // graphic let the press through.
    if (!rt || !rt->graphic() || !world.contains(p)) return nullptr;
    std::vector<Graphic*> graphics = g.getComponents<Graphic>();
    // With several graphics on one object the last one wins; those that are disabled or take no
    // raycasts are skipped.
    for (size_t i = graphics.size(); i-- > 0;)
        if (graphics[i]->raycastTarget && graphics[i]->enabled()) return graphics[i];
    return nullptr;
}

// Rects are resolved on the way down, because a child needs its parent's size, and stacks are
// refreshed on the way up.
void Ui::layoutIn(GameObject& g, RectTransform* parentRt) {
    if (!g.activeInHierarchy()) return;
    auto* rt = g.getComponent<RectTransform>();
    if (rt) rt->resolveUnder(parentRt);
    const std::vector<GameObject*>& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) layoutIn(*kids[i], rt);
    // After the children: a child's fitted height feeds this stack.
    if (!rt) return;
    if (VerticalLayoutGroup* v = rt->layoutGroup(); v && v->enabled()) v->refresh();
    if (Slider* s = rt->slider()) s->refresh();
}

Ui::Ui(Scene& scene) : scene_(scene) {}

Ui::~Ui() = default;

void Ui::addCanvas(Canvas* c) {
    // Adding a canvas again while it is listed changes nothing and keeps its serial. After a
    // removal it gets a new, higher one.
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    c->serial_ = nextSerial_++;
    canvases_.push_back(c);
}

void Ui::removeCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

// Sorted back to front: lower sortingOrder first, and on a tie the lower enable serial. Drawing
// walks use this order and hit tests run through it backwards.
std::vector<Canvas*> Ui::canvasesInOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (!c->dead() && c->isActiveAndEnabled() && !nestedCanvas(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial() < b->enableSerial();
    });
    return out;
}

Graphic* Ui::hitTest(Vec2 screen) const {
    std::vector<Canvas*> order = canvasesInOrder();
    // The first canvas with a hit ends the search, so a graphic that takes raycasts on an upper
    // canvas blocks the ones below.
    for (size_t i = order.size(); i-- > 0;) {
        GameObject& root = order[i]->gameObject();
        if (Graphic* g = hitIn(root, nullptr, rootPose(root), screen)) return g;
    }
    return nullptr;
}

void Ui::forEachNode(const std::function<void(const UiNode&)>& visit) const {
    for (Canvas* c : canvasesInOrder()) {
        GameObject& root = c->gameObject();
        walk(root, nullptr, rootPose(root), UiNode{}, visit);
    }
}

std::string PressTarget::describe() const {
    if (overlay) return "the layer over the screen";
    if (GameObject* t = taker.get()) return pathOf(*t);
    if (graphic) return pathOf(graphic->gameObject()) + " (takes no press)";
    return "nothing (the game field)";
}

PressTarget Ui::pressTarget(Vec2 screen) const {
    PressTarget t;
    // The overlay is asked before the widgets; where it covers the point, no graphic or taker is
    // filled in.
    if (InputOverlay* o = scene_.input().overlay(); o && o->covers(screen)) {
        t.overlay = true;
        return t;
    }
    t.graphic = hitTest(screen);
    // The graphic can be set while the taker stays empty, as with a plain panel that blocks the
    // press without using it; describe() reports that case separately.
    if (t.graphic)
        if (GameObject* g = takerAbove(&t.graphic->gameObject())) t.taker = g->ref();
    return t;
}

std::optional<Vec2> Ui::screenCentre(const ObjRef& object) const {
    GameObject* target = object.get();
    if (!target || !target->activeInHierarchy() || !target->getComponent<RectTransform>())
        return std::nullopt;
    std::optional<Vec2> centre;
    // An active object outside the listed canvases is not visited, so the result stays empty for
    // it.
    forEachNode([&](const UiNode& n) {
        if (n.object == target) centre = n.quad.center();
    });
    return centre;
}

// Tests the widget's centre as a press would. If a panel covers a button there, onScreen is true,
// reached is false and landed names what took the point. An object that is not itself a press
// taker, such as a label, is not reached either.
Reach Ui::reach(const ObjRef& widget) const {
    Reach r;
    std::optional<Vec2> centre = screenCentre(widget);
    if (!centre) {
        r.landed = widget ? pathOf(*widget) + " is not on screen" : "the widget is gone";
        return r;
    }
    r.onScreen = true;
    r.at = *centre;
    PressTarget t = pressTarget(r.at);
    r.reached = !t.overlay && t.taker == widget;
    if (!r.reached) r.landed = t.describe();
    return r;
}

bool Ui::pointerOverUi() const {
    uint64_t frame = scene_.time().frameCount();
    // At most one hit test per frame for repeated questions; processInput resets the stored frame
    // so later callers get an answer based on the new layout.
    if (pointerOverFrame_ != frame) {
        pointerOverFrame_ = frame;
        pointerOverUi_ = hitTest(scene_.input().pointerPosition()) != nullptr;
    }
    return pointerOverUi_;
}

Button* Ui::buttonAt(Vec2 p) const {
    Graphic* hit = hitTest(p);
    if (!hit) return nullptr;
    for (GameObject* g = &hit->gameObject(); g; g = g->parentPtr()) {
        if (Button* b = enabledOn<Button>(*g)) return b;
        // A field or interactable slider nearer to the hit takes the press, so a button further up
        // must not be reported. A ScrollView does not stop the climb.
        if (enabledOn<InputField>(*g)) return nullptr;
        if (Slider* s = enabledOn<Slider>(*g); s && s->interactable) return nullptr;
    }
    return nullptr;
}

// ---- layout ----

void Ui::refreshLayout() {
    for (Canvas* c : canvasesInOrder()) layoutIn(c->gameObject(), nullptr);
}

// ---- input ----

void Ui::processInput() {
    pressConsumed_ = false;
    // While the pointer is held, the answer from its press carries over into later frames;
    // pressConsumed_ covers just the current frame.
    if (!held_) pressOnUi_ = false;
    refreshLayout();
    Input& in = scene_.input();
    // Replay the frame's events in order so a press and release in one frame still click.
    std::vector<InputEvent> events = in.events();
    // Iterates over a copy of the events, so listeners run from here cannot disturb the loop by
    // changing the input's list.
    for (const InputEvent& e : events) {
        switch (e.kind) {
            // A second down during a press counts as a move, which keeps the original press
            // position and pressed widgets.
            case InputEvent::PointerDown:
                if (held_)
                    pointerMove(e.position);
                else
                    pointerDown(e.position);
                break;
            case InputEvent::PointerMove:
                pointerMove(e.position);
                break;
            case InputEvent::PointerUp:
                if (held_) pointerUp(e.position);
                break;
            // The focused field is looked up for each event because an earlier one may have
            // changed it: text typed after an Enter in the same frame does not go to the field
            // whose edit ended.
            case InputEvent::Text:
                if (InputField* f = focusedInputField()) f->type(e.text);
                break;
            case InputEvent::Backspace:
                if (InputField* f = focusedInputField()) f->backspace();
                break;
            case InputEvent::Enter:
                if (InputField* f = focusedInputField()) f->submit();
                break;
            case InputEvent::BackKey:
                break;
        }
    }
    pointerOverFrame_ = ~0ull;  // asked for on demand
}

void Ui::pointerDown(Vec2 p) {
    held_ = true;
    pressPos_ = dragPos_ = p;
    pressedButton_ = {};
    pressedSlider_ = {};
    pressedScroll_ = {};
    Graphic* hit = hitTest(p);
    pressOnUi_ = hit != nullptr;
    if (hit) pressConsumed_ = true;
    InputField* field = nullptr;
    bool handled = false;
    // The nearest button, field or interactable slider takes the press, but the climb goes on to
    // find the nearest ScrollView. A button in a list is thus both clickable and a place to start
    // a scroll.
    for (GameObject* g = hit ? &hit->gameObject() : nullptr; g; g = g->parentPtr()) {
        if (!handled) {
            if (Button* b = enabledOn<Button>(*g)) {
                pressedButton_ = g->ref();
                // A button that is not interactable still takes the press, so nothing above it
                // reacts; it just does not show as pressed.
                b->pressed_ = b->interactable;
                handled = true;
            } else if (InputField* f = enabledOn<InputField>(*g)) {
                field = f;
                handled = true;
            } else if (Slider* s = enabledOn<Slider>(*g); s && s->interactable) {
                pressedSlider_ = g->ref();
                handled = true;
            }
        }
        if (!pressedScroll_)
            if (enabledOn<ScrollView>(*g)) pressedScroll_ = g->ref();
    }
    // A press anywhere else ends the current edit.
    if (field != focusedInputField()) {
        // Pressing the field that is already focused does not get here, so its edit goes on. A
        // field that is not interactable ends the current edit without taking focus.
        if (field && field->interactable)
            focus(field);
        else
            focus(nullptr);
    }
    // The slider jumps to the pointer at once, without waiting for a move.
    dragSlider(p);
}

void Ui::pointerMove(Vec2 p) {
    if (!held_) return;
    dragSlider(p);
    if (GameObject* g = pressedScroll_.get()) {
        auto* sv = g->getComponent<ScrollView>();
        if (sv && sv->vertical) {
            if (!sv->dragging_ && std::fabs(p.y - pressPos_.y) > sv->dragThreshold) {
                // A drag: the press is no longer a click.
                sv->dragging_ = true;
                // Restarting from here keeps the content from jumping by the threshold. Pressed at
                // y = 100 with threshold 10, a move to 112 starts the drag and scrolls 0; the next
                // move to 115 scrolls 3.
                dragPos_ = p;
                if (Button* b = pressedButton()) b->pressed_ = false;
                pressedButton_ = {};
            }
            if (sv->dragging_) {
                sv->scrollBy(p.y - dragPos_.y);
                dragPos_ = p;
            }
        }
    }
    // The pressed look goes off when the pointer leaves the button and comes back on return, since
    // the button stays remembered until release or a scroll drag.
    if (Button* b = pressedButton()) b->pressed_ = b->interactable && buttonAt(p) == b;
}

void Ui::pointerUp(Vec2 p) {
    held_ = false;
    // Taken before the references are cleared. The clearing comes before click(), so its listeners
    // find no press in progress.
    Button* b = pressedButton();
    pressedButton_ = {};
    pressedSlider_ = {};
    if (GameObject* g = pressedScroll_.get())
        if (auto* sv = g->getComponent<ScrollView>()) sv->dragging_ = false;
    pressedScroll_ = {};
    if (!b) return;
    b->pressed_ = false;
    // A click needs the release on the button that was pressed, and it is recorded as the last
    // click just when click() returns true.
    if (buttonAt(p) == b && b->click()) {
        lastClicked_ = b->obj();
        lastClickFrame_ = scene_.time().frameCount();
    }
}

void Ui::dragSlider(Vec2 p) {
    GameObject* g = pressedSlider_.get();
    if (!g) return;
    auto* s = g->getComponent<Slider>();
    auto* rt = g->getComponent<RectTransform>();
    if (!s || !rt || !s->interactable) return;
    // Along the slider's own axes when it is turned.
    RectQuad q = rt->worldQuad();
    const Rect& r = q.rect();
    if (q.turned()) p = q.unturn(p);
    float n = 0;
    // With r.x = 100 and r.w = 200, a pointer at x = 150 gives 0.25 left to right and 0.75 right
    // to left. An empty rect gives 0 in every direction, avoiding a division by zero. Past the
    // ends n leaves 0..1 and is not clamped here.
    switch (s->direction) {
        case SliderDirection::LeftToRight:
            n = r.w > 0 ? (p.x - r.x) / r.w : 0;
            break;
        case SliderDirection::RightToLeft:
            n = r.w > 0 ? 1 - (p.x - r.x) / r.w : 0;
            break;
        case SliderDirection::BottomToTop:
            n = r.h > 0 ? (p.y - r.y) / r.h : 0;
            break;
        case SliderDirection::TopToBottom:
            n = r.h > 0 ? 1 - (p.y - r.y) / r.h : 0;
            break;
    }
    s->setNormalizedValue(n);
}

// ---- queries and helpers ----

Button* Ui::pressedButton() const {
    GameObject* g = pressedButton_.get();
    return g ? g->getComponent<Button>() : nullptr;
}

InputField* Ui::focusedInputField() const {
    GameObject* g = focused_.get();
    InputField* f = g ? g->getComponent<InputField>() : nullptr;
    // The reference alone is not enough: the field's own flag must agree, so a field that has
    // dropped its flag counts as unfocused.
    return f && f->focused_ ? f : nullptr;
}

void Ui::focus(InputField* field) {
    InputField* old = focusedInputField();
    if (old == field) return;
    // Both the reference and the old field's flag are cleared before onEndEdit runs, so a listener
    // that asks sees no focused field.
    focused_ = {};
    if (old) {
        old->focused_ = false;
        old->onEndEdit.invoke(old->text());
    }
    // A field that cannot take focus leaves nothing focused, as the old edit has already ended by
    // now.
    if (field && field->interactable && field->isActiveAndEnabled()) {
        field->focused_ = true;
        focused_ = field->obj();
    }
}

// Goes straight to the button without a hit test, so a button covered by other UI can be clicked
// this way; reach() tells whether a pointer would get to it.
bool Ui::click(ObjRef button) {
    GameObject* g = button.get();
    if (!g) return false;
    Button* b = g->getComponent<Button>();
    return b && b->click();
}

bool Ui::click(std::string_view name) {
    return click(findButton(name));
}

ObjRef Ui::findButton(std::string_view name) const {
    std::vector<Canvas*> order = canvasesInOrder();
    ObjRef found;
    // Last match in draw order = topmost.
    for (Canvas* c : order)
        visitTree(c->gameObject(), [&](GameObject& g) {
            if (g.name() == name && enabledOn<Button>(g)) found = g.ref();
        });
    if (found) return found;
    // Used when no active canvas tree holds a match. The found object still needs an enabled
    // Button; otherwise the result is an empty reference, which click() answers with false.
    ObjRef any = scene_.find(name);
    if (GameObject* g = any.get(); g && enabledOn<Button>(*g)) return any;
    return {};
}

}  // namespace engine
